#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/inline_function.h"
#include "engine/tween/loop_type.h"

namespace engine {

class Object;
class Tweens;
using TweenCallback = InlineFunction<void()>;

namespace tween_detail {
struct Slot;
}

// What game code keeps of a tween: a small value that reads as inactive once the tween has
// completed or been killed (or its tween system is gone), so it never dangles. Every setter
// returns the handle again for chaining and does nothing on an inactive handle:
//   tweens.Scale(transform, 1.0f, 0.25f).SetEase(Ease::OutBack).SetRealTime().OnComplete(done);
// Start values are captured when the tween starts, after its delay, so the setters that shape
// the start (SetRelative, From, SetDelay) work until then. A tween inside a sequence is driven
// by the sequence: configure it before adding it; Play, Pause, Kill and Complete on it do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;

  // Not yet completed or killed; true during the delay and while paused.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds of one loop (a sequence: of its whole timeline); 0 when inactive.
  float Duration() const;

  // Tweeners start eased by OutQuad; sequences run their timeline linearly.
  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetEase(Ease ease, float overshoot) const;  // Back eases
  TweenHandle SetEase(Ease ease, const EaseShape& shape) const;
  // An authored curve over progress 0..1 gives the share of the change (it may leave 0..1).
  TweenHandle SetEase(const AnimationCurve& curve) const;
  TweenHandle SetDelay(float seconds) const;
  // `loops` plays in all (-1: endless). Inside a sequence an endless tween plays once.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Real time runs on while the game's time scale is 0 or slowed.
  TweenHandle SetRealTime(bool realTime = true) const;
  // The end value is added to the start value (rotations: turned by it, in local axes).
  TweenHandle SetRelative(bool relative = true) const;
  // Plays from the given value to the value the target has when the tween starts.
  TweenHandle From() const;
  TweenHandle SetTimeScale(float scale) const;
  // Keys a delayed call or a sequence to an object: Kill(object) reaches it and it ends
  // silently with the object.
  TweenHandle SetTarget(Object& target) const;

  // Once, when the delay is over and the start values are taken.
  TweenHandle OnStart(TweenCallback callback) const;
  // After each change of the value.
  TweenHandle OnUpdate(TweenCallback callback) const;
  // At the end of each loop, the last one included.
  TweenHandle OnStepComplete(TweenCallback callback) const;
  // Once, when the last loop ends or on Complete().
  TweenHandle OnComplete(TweenCallback callback) const;
  // Once, when the tween leaves the system by completion or a kill; never when it ends
  // because its target went away.
  TweenHandle OnKill(TweenCallback callback) const;

  void Play() const;
  void Pause() const;
  // Ends the tween. Without `complete` no completion runs; with it the tween jumps to its end
  // first and its completion runs once.
  void Kill(bool complete = false) const;
  // Jumps to the end (of the current loop for an endless tween) and runs the completion once.
  void Complete() const;

 protected:
  tween_detail::Slot* Find() const;

  Tweens* tweens_ = nullptr;
  std::weak_ptr<void> life_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;

 private:
  friend class Tweens;
  TweenHandle(Tweens* tweens, std::weak_ptr<void> life, uint32_t slot, uint32_t generation)
      : tweens_(tweens), life_(std::move(life)), slot_(slot), generation_(generation) {}
};

// A timeline of tweens and callbacks. It is built before it starts (at its first update, after
// its delay); afterwards the builder calls are refused with a warning. Tweens added to it must
// not have started and leave the independent tweens: the sequence plays them. Going backwards
// (Yoyo loops) rewinds the children but fires no callbacks; Incremental loops play as Restart.
// Kill(target) reaches a sequence when the sequence itself or any of its children has that
// target, and a sequence ends silently as soon as any of those targets goes away, since the
// rest of its timeline would animate a half-destroyed group.
class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;

  // At the end of the timeline.
  SequenceHandle Append(const TweenHandle& tween) const;
  // At the same time as the last appended, inserted or joined item.
  SequenceHandle Join(const TweenHandle& tween) const;
  SequenceHandle Insert(float atTime, const TweenHandle& tween) const;
  // At the start; everything else moves later by the tween's length.
  SequenceHandle Prepend(const TweenHandle& tween) const;
  SequenceHandle AppendInterval(float seconds) const;
  SequenceHandle PrependInterval(float seconds) const;
  SequenceHandle AppendCallback(TweenCallback callback) const;
  SequenceHandle InsertCallback(float atTime, TweenCallback callback) const;

 private:
  friend class Tweens;
  explicit SequenceHandle(const TweenHandle& handle) : TweenHandle(handle) {}
};

}  // namespace engine
