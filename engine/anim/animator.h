#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/pose_bindings.h"
#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/type_registry.h"

namespace engine {

// Normal plays in game time (slowed by slow motion, stopped by a zero time scale);
// UnscaledTime plays in real time (menus, pause screens).
enum class AnimatorUpdateMode { Normal, UnscaledTime };
ENGINE_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// Plays an AnimatorController on its object: holds the parameter values, the current state
// and its playback position, takes transitions, fires clip events and writes the keyed poses.
// The scene's AnimationSystem advances every enabled animator once a frame, after Update and
// before LateUpdate, so parameters set in Update take effect in the same frame.
//
// Each frame, in order: the current state advances by the frame time times `speed`, the
// state's speed and its speed parameter (a negative product holds the state), and the events it
// passes fire; a state blending out advances and fires the same way; then at most one
// transition is taken, any-state transitions first, then the current state's, each in authored
// order, and the triggers its conditions test are consumed; last the pose is written.
//
// A transition makes its destination the current state at once (GetCurrentStateName names it).
// Over the transition's duration the pose blends from the state being left, which keeps
// playing and firing its events, to the new one; a transition taken during a blend starts a
// new blend from the state that was current. Objects keyed by some state but not by the current
// one return to the pose they had when the animator bound to its controller.
//
// Setting a parameter the controller lacks, or one of another type, playing an unknown state
// and an event no component receives are reported as warnings, once per animator and name, and
// otherwise ignored. State and parameters are kept while the animator is disabled; binding to
// another controller resets both.
class Animator : public Component {
  ENGINE_TYPE(Animator);

  AnimatorController* controller() const { return controller_.Get(); }
  // Binds at once: the default state from its start, every parameter at its default.
  void SetController(Ref<AnimatorController> controller);
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition testing it is taken, or until ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  // Unknown names read as zero or false.
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  bool GetBool(std::string_view name) const;
  bool GetTrigger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Empty before the animator has a controller with states.
  std::string_view GetCurrentStateName() const;
  bool IsInState(std::string_view stateName) const;
  // Playback position of the current state counted in passes of its clip: 2.25 is a quarter of
  // the way through the third pass. It keeps counting past 1 in clips that do not loop (the
  // pose holds at their end).
  double normalizedTime() const { return current_.cursor.normalizedTime(); }
  bool IsInTransition() const { return fading_.state >= 0; }

  // Jumps to the state at once, without a blend; events at `normalizedTime` fire with the next
  // advance. An unknown state is reported and ignored.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Finds the keyed objects again and takes their current poses as the rest poses.
  void Rebind();

  // One step of `seconds`; the AnimationSystem calls it each frame.
  void Advance(float seconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float number = 0.0f;
    int whole = 0;
    bool flag = false;  // bools and triggers
  };
  struct Playback {
    int state = -1;
    ClipCursor cursor;
  };

  bool EnsureBound();
  void Bind(AnimatorController& controller);
  void BindPoses();
  bool Bound() const { return bound_ && bound_.Get() == controller_.Get(); }
  const AnimatorState& StateData(int state) const;
  double StateSpeed(int state) const;
  float CycleOffset(int state) const;
  // Advances one playback and fires its events; false when an event moved the animator to
  // another state (by Play), which ends this step.
  bool AdvancePlayback(Playback& playback, double seconds);
  void TakeTransition(double before, double after);
  bool TransitionHolds(const AnimatorGraph::Transition& transition, double before,
                       double after) const;
  void Enter(int state, float offset, float duration);
  void WritePose();
  Value* Writable(std::string_view name, AnimatorParameterType type);
  Value Read(std::string_view name, AnimatorParameterType type) const;
  void WarnOnce(const std::string& key, const std::string& message);

  Ref<AnimatorController> controller_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

  Ref<AnimatorController> bound_;
  AnimatorGraph graph_;
  std::vector<Value> values_;
  PoseBindings bindings_;
  Playback current_;
  Playback fading_;
  float fadeElapsed_ = 0.0f;
  float fadeDuration_ = 0.0f;
  int generation_ = 0;  // changes whenever the current state is replaced
  std::vector<const AnimationEvent*> passed_;
  std::vector<LocalPose> pose_;
  std::vector<LocalPose> fadePose_;
  std::unordered_set<std::string> warned_;
};
ENGINE_REGISTER(Animator)

}  // namespace engine
