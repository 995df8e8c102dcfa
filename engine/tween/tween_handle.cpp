/*
 * Carries out the calls game code makes on a tween. A handle holds no tween state: each call looks
 * the slot up again through Find and reads or changes it there, so copies of a handle steer the
 * same tween and a stale one does nothing. This is also why the setters can be const. Most
 * settings are written straight into the slot, while targets and kills go through Tweens.
 */
#include "engine/tween/tween_handle.h"

#include <algorithm>

#include "engine/tween/tweens.h"

namespace engine {

using tween_detail::kNoSlot;
using tween_detail::Slot;
using tween_detail::SlotKind;

// life_ must be tested before tweens_ is followed, because the raw pointer says nothing about
// whether the system still exists.
Slot* TweenHandle::Find() const {
  if (!tweens_ || life_.expired()) return nullptr;
  return tweens_->Find(slot_, generation_);
}

bool TweenHandle::IsActive() const {
  return Find() != nullptr;
}

bool TweenHandle::IsPlaying() const {
  const Slot* slot = Find();
  return slot && slot->playing;
}

float TweenHandle::Duration() const {
  const Slot* slot = Find();
  return slot ? slot->duration : 0.0f;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  return SetEase(ease, EaseShape{});
}

// Starts from a default shape, so an amplitude, period or flash count set earlier is reset too.
TweenHandle TweenHandle::SetEase(Ease ease, float overshoot) const {
  EaseShape shape;
  shape.overshoot = overshoot;
  return SetEase(ease, shape);
}

// Clearing useCurve lets the last SetEase call win over an earlier curve. Sequences are skipped
// and keep their linear timeline.
TweenHandle TweenHandle::SetEase(Ease ease, const EaseShape& shape) const {
  if (Slot* slot = Find(); slot && slot->kind != SlotKind::Sequence) {
    slot->ease = ease;
    slot->shape = shape;
    slot->useCurve = false;
  }
  return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
  if (Slot* slot = Find(); slot && slot->kind != SlotKind::Sequence) {
    slot->curve = curve;
    slot->useCurve = true;
  }
  return *this;
}

// Ignored once the tween has started; a negative delay counts as 0.
TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (Slot* slot = Find(); slot && !slot->started) slot->delay = std::max(seconds, 0.0f);
  return *this;
}

// Any negative count is stored as -1 and 0 becomes 1. A child of a sequence gets 1 instead of -1,
// since a timeline needs children that end.
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (Slot* slot = Find()) {
    slot->loops = loops < 0 ? -1 : std::max(loops, 1);
    if (slot->parent != kNoSlot && slot->loops < 0) slot->loops = 1;
    slot->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetRealTime(bool realTime) const {
  if (Slot* slot = Find()) slot->realTime = realTime;
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  if (Slot* slot = Find(); slot && !slot->started) slot->relative = relative;
  return *this;
}

TweenHandle TweenHandle::From() const {
  if (Slot* slot = Find(); slot && !slot->started) slot->from = true;
  return *this;
}

TweenHandle TweenHandle::SetTimeScale(float scale) const {
  if (Slot* slot = Find()) slot->timeScale = std::max(scale, 0.0f);
  return *this;
}

// A slot that already has a transform is left as it is.
TweenHandle TweenHandle::SetTarget(Object& target) const {
  if (Slot* slot = Find(); slot && !slot->transform) tweens_->Watch(*slot, &target);
  return *this;
}

// Each event has one callback: setting it again destroys the earlier one, and an empty callback
// clears it. The same goes for the setters below.
TweenHandle TweenHandle::OnStart(TweenCallback callback) const {
  if (Slot* slot = Find()) slot->onStart = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(TweenCallback callback) const {
  if (Slot* slot = Find()) slot->onUpdate = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnStepComplete(TweenCallback callback) const {
  if (Slot* slot = Find()) slot->onStepComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnComplete(TweenCallback callback) const {
  if (Slot* slot = Find()) slot->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnKill(TweenCallback callback) const {
  if (Slot* slot = Find()) slot->onKill = std::move(callback);
  return *this;
}

// Only flips the flag and leaves the elapsed time alone. Children are skipped because their
// sequence drives them.
void TweenHandle::Play() const {
  if (Slot* slot = Find(); slot && slot->parent == kNoSlot) slot->playing = true;
}

void TweenHandle::Pause() const {
  if (Slot* slot = Find(); slot && slot->parent == kNoSlot) slot->playing = false;
}

// The slot is looked up just for the checks; Tweens works from its number.
void TweenHandle::Kill(bool complete) const {
  Slot* slot = Find();
  if (!slot || slot->parent != kNoSlot) return;
  tweens_->KillOne(slot_, complete);
  tweens_->Flush();
}

void TweenHandle::Complete() const {
  Kill(true);
}

}  // namespace engine
