/*
 * Turns an authored animator controller, whose parts refer to each other by name, into a graph
 * that refers by index, collecting a message for what cannot be resolved. Builder takes
 * parameters, states, the default state and transitions in that order, because the later steps
 * look names up in the maps the earlier ones fill. Validate and BuildGraph share this one build,
 * so messages and graph cannot disagree.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

// A pair that does not fit costs the whole transition in AddTransition: Equals on an int fits,
// Equals on a float does not.
bool ModeFits(Mode mode, Type type) {
  switch (mode) {
    case Mode::Greater:
    case Mode::Less:
      return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEquals:
      return type == Type::Int;
    case Mode::True:
    case Mode::False:
      return type == Type::Bool;
    case Mode::Trigger:
      return type == Type::Trigger;
  }
  return false;
}

// Good for one Build, which moves the graph out at the end. It only refers to the controller and
// the problem list, so both must outlive it; with a null list the same parts are left out
// silently.
class Builder {
 public:
  Builder(const AnimatorController& controller, std::vector<std::string>* problems)
      : controller_(controller), problems_(problems) {}

  AnimatorGraph Build() {
    for (size_t i = 0; i < controller_.parameters.size(); ++i) {
      const AnimatorParameter& parameter = controller_.parameters[i];
      const std::string at = "/parameters/" + std::to_string(i) + "/name";
      // Refused names still occupy their position, so the other indices do not shift. emplace does
      // not overwrite: with "Speed" at 0 and again at 2, the name keeps resolving to 0.
      if (parameter.name.empty())
        Problem(at, "a parameter needs a name");
      else if (!graph_.parameterIndex.emplace(parameter.name, static_cast<int>(i)).second)
        Problem(at, "a second parameter named \"" + parameter.name + "\"");
    }

    // Sized up front so that states[i] stays parallel to the controller's states, including those
    // whose name is refused below.
    graph_.states.resize(controller_.states.size());
    for (size_t i = 0; i < controller_.states.size(); ++i) {
      const AnimatorState& state = controller_.states[i];
      const std::string at = "/states/" + std::to_string(i);
      if (state.name.empty())
        Problem(at + "/name", "a state needs a name");
      else if (!graph_.stateIndex.emplace(state.name, static_cast<int>(i)).second)
        Problem(at + "/name", "a second state named \"" + state.name + "\"");
      // The path was already handed to ValidateClip, so its messages go to Report rather than
      // Problem. A clip with problems does not remove its state.
      for (const std::string& problem : ValidateClip(state.clip, at + "/clip"))
        Report(problem);
      graph_.states[i].speedParameter =
          FloatParameter(state.speedParameter, at + "/speedParameter");
      graph_.states[i].cycleOffsetParameter =
          FloatParameter(state.cycleOffsetParameter, at + "/cycleOffsetParameter");
    }

    // Without a usable default name the first state is taken; -1 remains only when there are no
    // states at all.
    if (controller_.defaultState.empty()) {
      graph_.defaultState = controller_.states.empty() ? -1 : 0;
    } else {
      graph_.defaultState = graph_.FindState(controller_.defaultState);
      if (graph_.defaultState < 0) {
        Problem("/defaultState", "no state named \"" + controller_.defaultState + "\"");
        graph_.defaultState = controller_.states.empty() ? -1 : 0;
      }
    }

    for (size_t i = 0; i < controller_.transitions.size(); ++i)
      AddTransition(controller_.transitions[i], "/transitions/" + std::to_string(i));
    return std::move(graph_);
  }

 private:
  void Report(const std::string& problem) {
    if (!problems_) return;
    const std::string& path = controller_.assetPath();
    problems_->push_back("animator controller " + (path.empty() ? "(not from a file)" : path) +
                         ": " + problem);
  }
  void Problem(const std::string& at, const std::string& message) { Report(at + ": " + message); }

  // Gives -1 silently when no parameter is named, which is normal, and with a message when it is
  // unknown or not a float. The state itself is kept either way.
  int FloatParameter(const std::string& name, const std::string& at) {
    if (name.empty()) return -1;
    const int index = graph_.FindParameter(name);
    if (index < 0) {
      Problem(at, "no parameter named \"" + name + "\"");
      return -1;
    }
    if (controller_.parameters[static_cast<size_t>(index)].type != Type::Float) {
      Problem(at, "\"" + name + "\" is not a float parameter");
      return -1;
    }
    return index;
  }

  // Resolves one transition, or drops it whole at its first problem, so one with two mistakes
  // reports only the first. It is assembled in a local and stored last, so a half-resolved one
  // never reaches the graph.
  void AddTransition(const AnimatorTransition& authored, const std::string& at) {
    AnimatorGraph::Transition transition;
    transition.to = graph_.FindState(authored.to);
    if (transition.to < 0) {
      Problem(at + "/to", "no state named \"" + authored.to + "\"");
      return;
    }
    // Stays -1 for an any-state transition, which decides at the end which list receives it.
    int from = -1;
    if (!authored.fromAnyState) {
      from = graph_.FindState(authored.from);
      if (from < 0) {
        Problem(at + "/from", "no state named \"" + authored.from + "\" (or set fromAnyState)");
        return;
      }
    }
    // With neither, nothing would hold the transition back, since an empty list of conditions is
    // always met.
    if (!authored.hasExitTime && authored.conditions.empty()) {
      Problem(at + "/conditions", "a transition without exit time needs a condition");
      return;
    }
    // The negated >= also refuses NaN. An exit time that is not in use is not checked.
    if (authored.hasExitTime && !(authored.exitTime >= 0.0f)) {
      Problem(at + "/exitTime", "the exit time cannot be negative");
      return;
    }
    for (size_t c = 0; c < authored.conditions.size(); ++c) {
      const AnimatorCondition& condition = authored.conditions[c];
      const std::string where = at + "/conditions/" + std::to_string(c);
      const int parameter = graph_.FindParameter(condition.parameter);
      if (parameter < 0) {
        Problem(where + "/parameter", "no parameter named \"" + condition.parameter + "\"");
        // Dropping just this condition would let the transition fire more easily than authored, so
        // the whole transition goes.
        return;
      }
      const Type type = controller_.parameters[static_cast<size_t>(parameter)].type;
      if (!ModeFits(condition.mode, type)) {
        Problem(where + "/mode", std::string(EnumName(condition.mode)) + " cannot test the " +
                                     std::string(EnumName(type)) + " parameter \"" +
                                     condition.parameter + "\"");
        return;
      }
      // Thresholds are floats even for int parameters: 3.0 equals its floor and passes, 2.5 has
      // the floor 2.0 and is refused. This applies to Greater and Less too.
      if (type == Type::Int && condition.threshold != std::floor(condition.threshold)) {
        Problem(where + "/threshold", "an int parameter is compared with a whole number");
        return;
      }
      transition.conditions.push_back({parameter, condition.mode, condition.threshold});
    }
    transition.hasExitTime = authored.hasExitTime;
    transition.exitTime = authored.exitTime;
    // A negative or NaN duration becomes 0 without a message.
    transition.duration = authored.duration > 0.0f ? authored.duration : 0.0f;
    transition.offset = authored.offset;
    transition.canTransitionToSelf = authored.canTransitionToSelf;
    if (from < 0)
      graph_.anyState.push_back(std::move(transition));
    else
      graph_.states[static_cast<size_t>(from)].transitions.push_back(std::move(transition));
  }

  const AnimatorController& controller_;
  std::vector<std::string>* problems_;
  AnimatorGraph graph_;
};

}  // namespace

// Runs a full build and keeps only the messages. It leaves problemsReported_ alone, so a later
// BuildGraph still logs.
std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  AnimatorGraph::Build(*this, &problems);
  return problems;
}

AnimatorGraph AnimatorController::BuildGraph() const {
  if (problemsReported_) return AnimatorGraph::Build(*this);
  // Set whether or not problems turn up. Later calls pass no list but still build a complete new
  // graph.
  problemsReported_ = true;
  std::vector<std::string> problems;
  AnimatorGraph graph = AnimatorGraph::Build(*this, &problems);
  for (const std::string& problem : problems)
    LogError(problem);
  return graph;
}

AnimatorGraph AnimatorGraph::Build(const AnimatorController& controller,
                                   std::vector<std::string>* problems) {
  return Builder(controller, problems).Build();
}

// The map is keyed by std::string, so each lookup makes a temporary string; keep the index where
// the lookup would be frequent.
int AnimatorGraph::FindParameter(std::string_view name) const {
  auto it = parameterIndex.find(std::string(name));
  return it == parameterIndex.end() ? -1 : it->second;
}

int AnimatorGraph::FindState(std::string_view name) const {
  auto it = stateIndex.find(std::string(name));
  return it == stateIndex.end() ? -1 : it->second;
}

}  // namespace engine

namespace engine {

// These strings also appear in Builder's message paths, as in /parameters/0/name, so a rename has
// to be made in both places.
void AnimatorParameter::Reflect(::engine::TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

}  // namespace engine

namespace engine {

void AnimatorState::Reflect(::engine::TypeBuilder<AnimatorState>& type) {
  type.Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("speed", &AnimatorState::speed)
      .Field("speedParameter", &AnimatorState::speedParameter)
      .Field("cycleOffset", &AnimatorState::cycleOffset)
      .Field("cycleOffsetParameter", &AnimatorState::cycleOffsetParameter);
}

}  // namespace engine

namespace engine {

void AnimatorCondition::Reflect(::engine::TypeBuilder<AnimatorCondition>& type) {
  type.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

}  // namespace engine

namespace engine {

// AddTransition ignores "from" when "fromAnyState" is set.
void AnimatorTransition::Reflect(::engine::TypeBuilder<AnimatorTransition>& type) {
  type.Field("fromAnyState", &AnimatorTransition::fromAnyState)
      .Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("duration", &AnimatorTransition::duration)
      .Field("offset", &AnimatorTransition::offset)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

}  // namespace engine

namespace engine {

void AnimatorController::Reflect(::engine::TypeBuilder<AnimatorController>& type) {
  type.Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions)
      .Field("defaultState", &AnimatorController::defaultState);
}

}  // namespace engine
