#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/core/scene_system.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_slot.h"
#include "engine/tween/tween_value.h"

namespace engine {

class Object;
class Scene;
class Transform;

// The scene's tweens: values, transforms and delayed calls animated over time, and sequences
// of them. Game-time tweens advance by the clock's scaled frame time, so slow motion and pause
// (time scale 0) stretch them; real-time tweens advance by the unscaled frame time. Everything
// runs in the frame update phase, after the routines.
//
// Every tween has a target object. A tween whose target is freed or being destroyed is
// dropped at its next update without any callback, so callbacks never see a dead target.
// Callbacks may start, kill or complete any tween, the running one included.
//
// Tweens live in a pool sized by SetCapacity; while the running tweens fit, starting and
// running them does not allocate (callbacks and accessors of up to 48 bytes of captures are
// stored inline).
class Tweens : public SceneSystem {
 public:
  explicit Tweens(Scene& scene);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  void OnFrameUpdate() override;

  // Room for this many simultaneous tweens (each delayed call, sequence callback and tween
  // inside a sequence counts as one) and sequences. The pool only grows.
  void SetCapacity(int tweeners, int sequences);
  int capacity() const { return static_cast<int>(pool_.size()); }
  // Running or waiting tweens and sequences, not counting the children of sequences.
  int activeCount() const;

  // Any value through a getter and a setter: float, glm::vec2, glm::vec3 or Color. The target
  // is what Kill(target) names and what the tween's life is tied to; opacity and colours of
  // interface elements go through these too.
  template <class Get, class Set>
  TweenHandle To(Object& target, Get getter, Set setter, float endValue,
                 float duration) requires tween_detail::Accessor<float, Get, Set> {
    return Custom<float>(&target, std::move(getter), std::move(setter), endValue, duration);
  }
  template <class Get, class Set>
  TweenHandle To(Object& target, Get getter, Set setter, glm::vec2 endValue,
                 float duration) requires tween_detail::Accessor<glm::vec2, Get, Set> {
    return Custom<glm::vec2>(&target, std::move(getter), std::move(setter), endValue, duration);
  }
  template <class Get, class Set>
  TweenHandle To(Object& target, Get getter, Set setter, glm::vec3 endValue,
                 float duration) requires tween_detail::Accessor<glm::vec3, Get, Set> {
    return Custom<glm::vec3>(&target, std::move(getter), std::move(setter), endValue, duration);
  }
  template <class Get, class Set>
  TweenHandle To(Object& target, Get getter, Set setter, Color endValue,
                 float duration) requires tween_detail::Accessor<Color, Get, Set> {
    return Custom<Color>(&target, std::move(getter), std::move(setter), endValue, duration);
  }
  // The same without a target: for values that belong to no object (the game's time scale).
  template <class T, class Get, class Set>
  TweenHandle To(Get getter, Set setter, T endValue,
                 float duration) requires tween_detail::Accessor<T, Get, Set> {
    return Custom<T>(nullptr, std::move(getter), std::move(setter), endValue, duration);
  }
  // Only the alpha of a colour moves; the colour channels are read back at every step, so a
  // colour change made meanwhile is kept.
  template <class Get, class Set>
  TweenHandle Fade(Object& target, Get getter, Set setter, float endAlpha,
                   float duration) requires tween_detail::Accessor<Color, Get, Set> {
    using Value = tween_detail::TweenValue<Color>;
    return NewCustom(
        &target, tween_detail::Property::CustomAlpha, glm::vec4(endAlpha, 0.0f, 0.0f, 0.0f),
        duration,
        [getter = std::move(getter)]() mutable { return Value::Pack(std::invoke(getter)); },
        [setter = std::move(setter)](const glm::vec4& value) mutable {
          std::invoke(setter, Value::Unpack(value));
        });
  }

  // Transforms; the transform is the target.
  TweenHandle Move(Transform& transform, glm::vec3 position, float duration);
  TweenHandle LocalMove(Transform& transform, glm::vec3 position, float duration);
  TweenHandle Scale(Transform& transform, glm::vec3 scale, float duration);
  TweenHandle Scale(Transform& transform, float uniformScale, float duration);
  // To a rotation, the shortest way round.
  TweenHandle Rotate(Transform& transform, glm::quat rotation, float duration);
  TweenHandle Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
  TweenHandle LocalRotate(Transform& transform, glm::quat rotation, float duration);
  TweenHandle LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration);
  // By Euler degrees added to the current angles, full turns included: (0, 360, 0) spins all
  // the way round. With Incremental loops the angle keeps growing.
  TweenHandle RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration);
  TweenHandle LocalRotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration);
  // A shake of the local position, scale or rotation (Euler degrees) by `punch` that dies away
  // and ends exactly where it started; see PunchWave for vibrato and elasticity.
  TweenHandle PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
  TweenHandle PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
  TweenHandle PunchRotation(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

  // Runs `callback` after `delay` seconds; a tween like any other (kill it, complete it, key it
  // to an object with SetTarget).
  TweenHandle DelayedCall(float delay, TweenCallback callback, bool realTime = false);
  SequenceHandle Sequence();

  // Ends the tweens of `target` (and the sequences holding one) and returns how many ended.
  // Without `complete` none of them calls back but OnKill; with it each jumps to its end and
  // completes once.
  int Kill(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;

 private:
  friend class TweenHandle;
  friend class SequenceHandle;
  using Slot = tween_detail::Slot;

  template <class T, class Get, class Set>
  TweenHandle Custom(Object* target, Get getter, Set setter, T endValue, float duration) {
    using Value = tween_detail::TweenValue<T>;
    return NewCustom(
        target, tween_detail::Property::Custom, Value::Pack(endValue), duration,
        [getter = std::move(getter)]() mutable { return Value::Pack(std::invoke(getter)); },
        [setter = std::move(setter)](const glm::vec4& value) mutable {
          std::invoke(setter, Value::Unpack(value));
        });
  }
  TweenHandle NewCustom(Object* target, tween_detail::Property property, glm::vec4 endValue,
                        float duration, InlineFunction<glm::vec4()> getter,
                        InlineFunction<void(const glm::vec4&)> setter);
  TweenHandle NewTransform(Transform& transform, tween_detail::Property property, glm::vec4 given,
                           glm::quat givenRotation, float duration);
  TweenHandle NewPunch(Transform& transform, tween_detail::Property property, glm::vec3 punch,
                       float duration, int vibrato, float elasticity);
  TweenHandle HandleOf(uint32_t id);

  // Pool.
  uint32_t Allocate(tween_detail::SlotKind kind);
  Slot* Find(uint32_t id, uint32_t generation);
  void Watch(Slot& slot, Object* target);
  void Flush();

  // Running.
  bool TargetsAlive(const Slot& slot) const;
  bool Targets(const Slot& slot, const Object& target) const;
  void Advance(uint32_t id, double delta);
  bool Start(uint32_t id);
  void AdvanceTweener(uint32_t id, double delta);
  // Runs one callback of a slot; false when the slot ended meanwhile.
  bool Fire(uint32_t id, TweenCallback Slot::*callback);
  void Finish(uint32_t id);
  void CompleteNow(uint32_t id);
  // Marks the slot (and a sequence's children) ended; OnKill runs when `notify`.
  void End(uint32_t id, bool notify);
  void KillOne(uint32_t id, bool complete);

  // Sequences (tween_sequence.cpp).
  enum class Placement { Append, Join, Insert, Prepend };
  bool CanChange(uint32_t sequence);
  void AddToSequence(uint32_t sequence, const TweenHandle& tween, Placement placement, double at);
  void AddInterval(uint32_t sequence, double seconds, bool prepend);
  void AddCallback(uint32_t sequence, TweenCallback callback, double at, bool append);
  void Link(uint32_t sequence, uint32_t child, double at, bool front);
  void Shift(uint32_t sequence, double seconds);
  void AdvanceSequence(uint32_t id, double delta);
  bool EvaluateChild(uint32_t child, double local);
  bool PlayForward(uint32_t sequence, double position);
  bool PlayBackward(uint32_t sequence, double position);
  void Rewind(uint32_t sequence);
  bool JumpToEnd(uint32_t sequence);

  Scene& scene_;
  std::shared_ptr<char> life_;  // handles watch it
  tween_detail::StablePool<Slot> pool_;
  std::vector<uint32_t> active_;  // slots of independent tweens and sequences, in start order
  uint32_t freeHead_ = tween_detail::kNoSlot;
  uint32_t pendingHead_ = tween_detail::kNoSlot;  // ended slots waiting for the walk to finish
  int depth_ = 0;                                 // > 0 while a walk or a callback runs
};

}  // namespace engine
