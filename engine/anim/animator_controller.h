#pragma once

// Index:
//   AnimatorParameter   - a named float, int, bool or trigger with its starting value
//   AnimatorState       - a clip played at a speed
//   AnimatorCondition   - one test on a parameter
//   AnimatorTransition  - when to leave a state (or any state) for another, and how fast
//   AnimatorController  - the authored state machine (a data asset)
//   AnimatorGraph       - the same with names resolved to indices, as an animator runs it

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
ENGINE_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorParameter {
  ENGINE_TYPE(AnimatorParameter);
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// A state plays its clip at `speed`, multiplied by the float parameter `speedParameter` when one
// is named (a reload clip stretched to the weapon's reload time). It is entered at the
// normalized time `cycleOffset`, or at the value of the float parameter `cycleOffsetParameter`
// when one is named (so a crowd does not walk in step), plus the entering transition's offset.
struct AnimatorState {
  ENGINE_TYPE(AnimatorState);
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
  std::string speedParameter;
  float cycleOffset = 0.0f;
  std::string cycleOffsetParameter;
};

// Greater and Less compare a float or int parameter with the threshold, Equals and NotEquals an
// int parameter; True and False test a bool; Trigger holds while the trigger is set (and the
// transition taken consumes it).
enum class AnimatorConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };
ENGINE_ENUM(AnimatorConditionMode, Greater, Less, Equals, NotEquals, True, False, Trigger)

struct AnimatorCondition {
  ENGINE_TYPE(AnimatorCondition);
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::True;
  float threshold = 0.0f;  // a whole number for int parameters
};

// A transition leaves `from` (or, with `fromAnyState`, whichever state is current) for `to`
// when all its conditions hold. With `hasExitTime` it is only considered at the moment the
// state's playback passes `exitTime` (normalized): an exit time up to 1 is met once in every
// pass of the clip, a larger one only once. A transition without exit time needs at least one
// condition. The destination is entered at `offset` (normalized) and blends in over `duration`
// seconds. An any-state transition leads into the state that is already current only with
// `canTransitionToSelf`.
struct AnimatorTransition {
  ENGINE_TYPE(AnimatorTransition);
  bool fromAnyState = false;
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  float offset = 0.0f;
  bool canTransitionToSelf = false;
};

struct AnimatorGraph;

// An authored animation state machine, shared by every animator that plays it. Animators read
// it when they bind to it; change it before that, not while animators play it.
class AnimatorController : public Asset {
  ENGINE_TYPE(AnimatorController);

  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // the first state when empty

  // Every problem of the authored data, each naming the asset and the field, e.g.
  // "animator controller actors/zombie.json: /transitions/3/to: no state named \"Rn\"".
  std::vector<std::string> Validate() const;

  // What an animator binding to this controller runs. The first build logs the problems as
  // errors; later ones stay quiet, so a crowd sharing one broken controller reports it once.
  AnimatorGraph BuildGraph() const;

 private:
  mutable bool problemsReported_ = false;
};
ENGINE_REGISTER(AnimatorController)

// A controller with names resolved, built by each animator that binds to it. Broken parts of
// the authored data are left out (a transition to an unknown state, a condition on an unknown
// parameter), so the rest still plays.
struct AnimatorGraph {
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0.0f;
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
  };
  struct State {
    int speedParameter = -1;        // a float parameter, or -1
    int cycleOffsetParameter = -1;  // a float parameter, or -1
    std::vector<Transition> transitions;
  };

  std::vector<State> states;  // parallel to the controller's states
  std::vector<Transition> anyState;
  int defaultState = -1;
  std::unordered_map<std::string, int> parameterIndex;
  std::unordered_map<std::string, int> stateIndex;

  // `problems`, when given, receives what was left out and why.
  static AnimatorGraph Build(const AnimatorController& controller,
                             std::vector<std::string>* problems = nullptr);
  int FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
};

}  // namespace engine
