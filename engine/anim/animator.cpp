/*
 * Runs a controller's state machine and turns its current clip into poses. Bind copies the
 * parameter defaults into values_ and builds graph_, whose state and parameter indices match the
 * controller's lists. Advance steps the playbacks, lets TakeTransition pick a successor and ends
 * in WritePose. Clip events can call back into the animator midway, so generation_ and Bound tell
 * a running step that its state was replaced. Play, the parameter setters and Advance bind on
 * demand through EnsureBound.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_event_sender.h"
#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

}  // namespace

void Animator::Awake() {
  EnsureBound();
}

void Animator::OnEnable() {
  scene().GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (auto* system = scene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

void Animator::SetController(Ref<AnimatorController> controller) {
  controller_ = controller;
  // Clearing bound_ forces a full bind, so setting the same controller again also resets state and
  // parameters.
  bound_ = nullptr;
  EnsureBound();
}

bool Animator::EnsureBound() {
  if (Bound()) return true;
  AnimatorController* controller = controller_.Get();
  if (!controller) {
    bound_ = nullptr;
    bindings_.Clear();
    current_ = {};
    fading_ = {};
    return false;
  }
  Bind(*controller);
  return true;
}

// Order matters here: graph_ and values_ must be filled before CycleOffset reads them, and bound_
// must be set before BindPoses and StateData go through it. Values are pushed in the controller's
// order because conditions address them by index.
void Animator::Bind(AnimatorController& controller) {
  bound_ = Ref<AnimatorController>(&controller);
  graph_ = controller.BuildGraph();
  values_.clear();
  for (const AnimatorParameter& parameter : controller.parameters)
    values_.push_back(
        {parameter.type, parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
  BindPoses();
  fading_ = {};
  current_ = {};
  current_.state = graph_.defaultState;
  if (current_.state >= 0) current_.cursor.Start(CycleOffset(current_.state));
  ++generation_;
}

// State, playback positions and parameters carry on; only the pose bindings are renewed.
void Animator::Rebind() {
  if (!EnsureBound()) return;
  BindPoses();
}

// Clips go in by state order, so WritePose can pass a state index as the clip index.
void Animator::BindPoses() {
  std::vector<const AnimationClip*> clips;
  for (const AnimatorState& state : bound_->states)
    clips.push_back(&state.clip);
  bindings_.Bind(transform(), clips);
}

const AnimatorState& Animator::StateData(int state) const {
  return bound_->states[static_cast<size_t>(state)];
}

double Animator::StateSpeed(int state) const {
  double speed = StateData(state).speed;
  const int parameter = graph_.states[static_cast<size_t>(state)].speedParameter;
  if (parameter >= 0) speed *= values_[static_cast<size_t>(parameter)].number;
  return speed;
}

// A parameter, when the state has one, replaces the authored offset, whereas in StateSpeed it
// multiplies the authored speed.
float Animator::CycleOffset(int state) const {
  const int parameter = graph_.states[static_cast<size_t>(state)].cycleOffsetParameter;
  if (parameter >= 0) return values_[static_cast<size_t>(parameter)].number;
  return StateData(state).cycleOffset;
}

void Animator::Advance(float seconds) {
  if (!EnsureBound() || current_.state < 0) return;
  const double step = static_cast<double>(seconds) * std::max(speed_, 0.0f);
  const double before = current_.cursor.normalizedTime();
  // After an interrupted step the transition check is skipped, since the positions before and
  // after belong to the playback that was left. The pose is still written, for whatever state is
  // current now.
  if (!AdvancePlayback(current_, step)) {
    WritePose();
    return;
  }
  const double after = current_.cursor.normalizedTime();
  if (fading_.state >= 0) {
    if (!AdvancePlayback(fading_, step)) {
      WritePose();
      return;
    }
    // The fade counts seconds scaled by the animator's speed but not by a state's speed. With a
    // duration of 0.25 and steps of 0.1 the weights are 0.4 and 0.8, and the third step ends the
    // blend.
    fadeElapsed_ += static_cast<float>(step);
    if (fadeElapsed_ >= fadeDuration_) fading_ = {};
  }
  // Parameters set by the events fired above are already visible here, so a trigger set by an
  // event can cause a transition in the same step.
  TakeTransition(before, after);
  WritePose();
}

bool Animator::AdvancePlayback(Playback& playback, double seconds) {
  const AnimationClip& clip = StateData(playback.state).clip;
  if (!(clip.length > 0.0f)) return true;
  // For example, 0.1 seconds at state speed 2 in a clip of 0.5 seconds make 0.4 passes.
  const double passes = seconds * std::max(StateSpeed(playback.state), 0.0) / clip.length;
  playback.cursor.Advance(clip, passes, passed_);
  if (passed_.empty()) return true;
  // Events may change parameters, play another state or fire more events through other
  // animators; work from a copy of what this playback passed.
  const std::vector<const AnimationEvent*> passed = passed_;
  const int generation = generation_;
  for (const AnimationEvent* event : passed) {
    const bool received = SendAnimationEvent(gameObject(), *event);
    // Play and Bind change generation_, but removing the controller does not, so Bound is checked
    // as well. The remaining events of the old playback are dropped.
    if (generation != generation_ || !Bound()) return false;
    if (!received)
      WarnOnce("event:" + event->operation, "clip \"" + clip.name + "\" calls \"" +
                                                event->operation +
                                                "\", which no component of the object has");
  }
  return true;
}

bool Animator::TransitionHolds(const AnimatorGraph::Transition& transition, double before,
                               double after) const {
  // An exit time up to 1 comes round in each pass, while one above 1 is a single point on the
  // playback line. Either way the step has to cross it, so a step of zero length does not satisfy
  // it.
  if (transition.hasExitTime) {
    const double exit = transition.exitTime;
    if (exit <= 1.0) {
      // The last point of some pass at or before `after` must lie after `before`.
      const double at = std::floor(after - exit) + exit;
      // With exit 0.75, a step from 1.6 to 1.8 yields 1.75 and holds; the next, from 1.8 to 1.9,
      // yields 1.75 again and fails.
      if (!(at > before && at <= after && at >= 0.0)) return false;
    } else if (!(before < exit && exit <= after)) {
      return false;
    }
  }
  for (const AnimatorGraph::Condition& condition : transition.conditions) {
    const Value& value = values_[static_cast<size_t>(condition.parameter)];
    const double number = value.type == Type::Int ? static_cast<double>(value.whole) : value.number;
    bool holds = false;
    switch (condition.mode) {
      case Mode::Greater:
        holds = number > condition.threshold;
        break;
      case Mode::Less:
        holds = number < condition.threshold;
        break;
      case Mode::Equals:
        holds = value.whole == static_cast<int>(condition.threshold);
        break;
      case Mode::NotEquals:
        holds = value.whole != static_cast<int>(condition.threshold);
        break;
      case Mode::True:
      case Mode::Trigger:
        holds = value.flag;
        break;
      case Mode::False:
        holds = !value.flag;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::TakeTransition(double before, double after) {
  const AnimatorGraph::Transition* taken = nullptr;
  for (const AnimatorGraph::Transition& transition : graph_.anyState) {
    // Without this check an any-state transition whose conditions stay true would restart its own
    // destination on every step.
    if (transition.to == current_.state && !transition.canTransitionToSelf) continue;
    if (TransitionHolds(transition, before, after)) {
      taken = &transition;
      break;
    }
  }
  if (!taken) {
    for (const AnimatorGraph::Transition& transition :
         graph_.states[static_cast<size_t>(current_.state)].transitions) {
      if (TransitionHolds(transition, before, after)) {
        taken = &transition;
        break;
      }
    }
  }
  if (!taken) return;
  // A transition that failed leaves its triggers set, so they can still be used in a later step.
  for (const AnimatorGraph::Condition& condition : taken->conditions)
    if (condition.mode == Mode::Trigger)
      values_[static_cast<size_t>(condition.parameter)].flag = false;
  Enter(taken->to, taken->offset, taken->duration);
}

// The state being left moves to fading_ together with its cursor, so it continues from where it
// was; an older blend is overwritten. A duration of zero or less cuts over at once.
void Animator::Enter(int state, float offset, float duration) {
  if (duration > 0.0f && current_.state >= 0) {
    fading_ = current_;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
  } else {
    fading_ = {};
  }
  current_.state = state;
  current_.cursor.Start(offset + CycleOffset(state));
  ++generation_;
}

void Animator::WritePose() {
  if (bindings_.empty() || current_.state < 0 || !Bound()) return;
  const auto sample = [this](const Playback& playback, std::vector<LocalPose>& pose) {
    const AnimationClip& clip = StateData(playback.state).clip;
    bindings_.RestPose(pose);
    bindings_.SampleClip(static_cast<size_t>(playback.state), clip,
                         ClipTimeAt(clip, playback.cursor.normalizedTime()), pose);
  };
  sample(current_, pose_);
  if (fading_.state >= 0 && fadeDuration_ > 0.0f) {
    sample(fading_, fadePose_);
    // The weight starts at 0, fully the state being left, and stays below 1 because Advance clears
    // fading_ once the duration is reached.
    const float weight = fadeElapsed_ / fadeDuration_;
    for (size_t i = 0; i < pose_.size(); ++i)
      pose_[i] = BlendPoses(fadePose_[i], pose_[i], weight);
  }
  bindings_.Apply(pose_);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!EnsureBound()) {
    WarnOnce("controller", "has no controller; cannot play \"" + std::string(stateName) + "\"");
    return;
  }
  const int state = graph_.FindState(stateName);
  if (state < 0) {
    WarnOnce("state:" + std::string(stateName), "no state \"" + std::string(stateName) + "\"");
    return;
  }
  fading_ = {};
  current_.state = state;
  // Unlike in Enter, the given position is used as it is, without the state's cycle offset.
  current_.cursor.Start(normalizedTime);
  ++generation_;
}

// ---- Parameters ------------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) {
  // warned_ is not emptied when the controller changes, so a name already reported stays silent.
  if (!warned_.insert(key).second) return;
  LogWarning("Animator on \"" + gameObject().name() + "\": " + message);
}

// The returned pointer reaches into values_, which Bind refills, so it must be used at once. The
// type has to match exactly: SetBool cannot set a trigger.
Animator::Value* Animator::Writable(std::string_view name, Type type) {
  const std::string key(name);
  if (!EnsureBound()) {
    WarnOnce("controller", "has no controller; parameter \"" + key + "\" is not set");
    return nullptr;
  }
  const int index = graph_.FindParameter(name);
  if (index < 0) {
    WarnOnce("parameter:" + key, "no parameter \"" + key + "\"");
    return nullptr;
  }
  Value& value = values_[static_cast<size_t>(index)];
  if (value.type != type) {
    WarnOnce("parameter:" + key, "parameter \"" + key + "\" is a " +
                                     std::string(EnumName(value.type)) + ", not a " +
                                     std::string(EnumName(type)));
    return nullptr;
  }
  return &value;
}

// Unlike Writable this neither binds nor warns; a missing name or another type gives a default
// Value, zero and false.
Animator::Value Animator::Read(std::string_view name, Type type) const {
  if (Bound()) {
    const int index = graph_.FindParameter(name);
    if (index >= 0 && values_[static_cast<size_t>(index)].type == type)
      return values_[static_cast<size_t>(index)];
    return {};
  }
  // Not bound yet (an inactive copy): the values binding would start from.
  if (const AnimatorController* controller = controller_.Get()) {
    for (const AnimatorParameter& parameter : controller->parameters)
      if (parameter.name == name && parameter.type == type)
        return {type, parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool};
  }
  return {};
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* target = Writable(name, Type::Float)) target->number = value;
}
void Animator::SetInt(std::string_view name, int value) {
  if (Value* target = Writable(name, Type::Int)) target->whole = value;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Value* target = Writable(name, Type::Bool)) target->flag = value;
}
void Animator::SetTrigger(std::string_view name) {
  if (Value* target = Writable(name, Type::Trigger)) target->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Value* target = Writable(name, Type::Trigger)) target->flag = false;
}

float Animator::GetFloat(std::string_view name) const {
  return Read(name, Type::Float).number;
}
int Animator::GetInt(std::string_view name) const {
  return Read(name, Type::Int).whole;
}
bool Animator::GetBool(std::string_view name) const {
  return Read(name, Type::Bool).flag;
}
bool Animator::GetTrigger(std::string_view name) const {
  return Read(name, Type::Trigger).flag;
}

// The type is not considered, so true here does not mean that a particular getter finds the
// parameter.
bool Animator::HasParameter(std::string_view name) const {
  if (Bound()) return graph_.FindParameter(name) >= 0;
  if (const AnimatorController* controller = controller_.Get()) {
    for (const AnimatorParameter& parameter : controller->parameters)
      if (parameter.name == name) return true;
  }
  return false;
}

// ---- State -----------------------------------------------------------------------------------

std::string_view Animator::GetCurrentStateName() const {
  if (!Bound() || current_.state < 0) return {};
  return StateData(current_.state).name;
}

bool Animator::IsInState(std::string_view stateName) const {
  return current_.state >= 0 && Bound() && GetCurrentStateName() == stateName;
}

}  // namespace engine

namespace engine {

// Only the authored settings are listed; bindings, parameter values and playback are set up by
// Bind at run time.
void Animator::Reflect(::engine::TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controller_)
      .Field("speed", &Animator::speed_)
      .Field("updateMode", &Animator::updateMode_);
}

}  // namespace engine
