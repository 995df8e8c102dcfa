/*
 * Builds sequences and plays them. The children are slots of pool_, linked under the sequence's
 * slot in order of start time. SequenceHandle's calls add to that list until the sequence starts;
 * then AdvanceSequence turns elapsed time into a loop and a position and walks the list forward or
 * backward. Each child's phase (0 before, 1 inside, 2 past) records what has been played. When a
 * callback step returns false, the pass stops at once and the false is handed up, so no caller
 * touches the slots again.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace engine {

using tween_detail::kNoSlot;
using tween_detail::Slot;
using tween_detail::SlotKind;
using tween_detail::Span;

// Building.

bool Tweens::CanChange(uint32_t sequence) {
  if (!pool_[sequence].started) return true;
  LogWarning("Tweens: a sequence cannot be changed once it has started");
  return false;
}

// All refusals come before the first change, so a refused call leaves both the tween and the
// sequence as they were. Slot numbers have meaning only within their own Tweens, hence the check
// of the owner.
void Tweens::AddToSequence(uint32_t sequence, const TweenHandle& tween, Placement placement,
                           double at) {
  if (!CanChange(sequence)) return;
  Slot* child = tween.Find();
  if (!child || tween.tweens_ != this) {
    LogWarning("Tweens: only an active tween of the same scene can join a sequence");
    return;
  }
  if (child->kind == SlotKind::Sequence) {
    LogWarning("Tweens: sequences cannot be nested");
    return;
  }
  if (child->parent != kNoSlot || child->started) {
    LogWarning("Tweens: a tween that is in a sequence or has started cannot join a sequence");
    return;
  }
  // An endless child would give the timeline no end.
  if (child->loops < 0) child->loops = 1;
  Slot& owner = pool_[sequence];
  // Append a 1 s tween, Join a 2 s one and Append a third: they start at 0, 0 and 2, since Append
  // uses the duration and Join the last start.
  switch (placement) {
    case Placement::Append:
      at = owner.duration;
      owner.lastAppendAt = at;
      break;
    case Placement::Join:
      at = owner.lastAppendAt;
      break;
    case Placement::Insert:
      owner.lastAppendAt = at;
      break;
    case Placement::Prepend:
      // Must run before Link, or the new child would be moved as well. lastAppendAt is then set to
      // 0 so that a following Join starts with the prepended tween.
      Shift(sequence, Span(*child));
      owner.lastAppendAt = 0.0;
      at = 0.0;
      break;
  }
  Link(sequence, tween.slot_, at, placement == Placement::Prepend);
}

void Tweens::AddInterval(uint32_t sequence, double seconds, bool prepend) {
  if (!CanChange(sequence)) return;
  if (prepend) {
    Shift(sequence, seconds);
    return;
  }
  Slot& owner = pool_[sequence];
  // A Join after the interval starts where the gap begins. With a duration of 2 and an interval of
  // 0.5, Join starts at 2 and Append at 2.5.
  owner.lastAppendAt = owner.duration;
  owner.duration += static_cast<float>(seconds);
}

// The callback becomes a child slot of its own. Only the appending form moves lastAppendAt, so
// after InsertCallback a Join still pairs with the earlier item.
void Tweens::AddCallback(uint32_t sequence, TweenCallback callback, double at, bool append) {
  if (!CanChange(sequence)) return;
  const uint32_t id = Allocate(SlotKind::Call);
  Slot& slot = pool_[id];
  slot.action = std::move(callback);
  slot.parent = sequence;
  Slot& owner = pool_[sequence];
  if (append) {
    at = owner.duration;
    owner.lastAppendAt = at;
  }
  Link(sequence, id, at, false);
}

void Tweens::Link(uint32_t sequence, uint32_t child, double at, bool front) {
  Slot& owner = pool_[sequence];
  Slot& slot = pool_[child];
  slot.parent = sequence;
  slot.at = at;
  // Children stay ordered by start time, later additions after earlier ones at the same time.
  uint32_t before = kNoSlot;
  // A prepended child skips the search and goes ahead of others that start at 0. Otherwise the
  // search runs from the back: with starts 0, 1, 1 and 3, a new child at 1 lands just before the
  // 3.
  if (!front) {
    before = owner.lastChild;
    while (before != kNoSlot && pool_[before].at > at)
      before = pool_[before].prev;
  }
  slot.prev = before;
  slot.next = before == kNoSlot ? owner.firstChild : pool_[before].next;
  if (slot.prev == kNoSlot) {
    owner.firstChild = child;
  } else {
    pool_[slot.prev].next = child;
  }
  if (slot.next == kNoSlot) {
    owner.lastChild = child;
  } else {
    pool_[slot.next].prev = child;
  }
  // An inserted child may end before the timeline does: at 1 with a span of 1, it leaves a
  // duration of 3 unchanged.
  owner.duration = std::max(owner.duration, static_cast<float>(at + Span(slot)));
}

// Moving all children by the same amount keeps their order, so no links change. lastAppendAt moves
// along to stay with its item.
void Tweens::Shift(uint32_t sequence, double seconds) {
  Slot& owner = pool_[sequence];
  for (uint32_t child = owner.firstChild; child != kNoSlot; child = pool_[child].next)
    pool_[child].at += seconds;
  owner.duration += static_cast<float>(seconds);
  owner.lastAppendAt += seconds;
}

// The 0.0 is not used: for Append, Join and Prepend the placement decides the time.
SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
  if (Find()) tweens_->AddToSequence(slot_, tween, Tweens::Placement::Append, 0.0);
  return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
  if (Find()) tweens_->AddToSequence(slot_, tween, Tweens::Placement::Join, 0.0);
  return *this;
}

SequenceHandle SequenceHandle::Insert(float atTime, const TweenHandle& tween) const {
  if (Find())
    tweens_->AddToSequence(slot_, tween, Tweens::Placement::Insert, std::max(atTime, 0.0f));
  return *this;
}

SequenceHandle SequenceHandle::Prepend(const TweenHandle& tween) const {
  if (Find()) tweens_->AddToSequence(slot_, tween, Tweens::Placement::Prepend, 0.0);
  return *this;
}

// A negative length counts as 0, which adds no time but still makes the next Join start at the
// end.
SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  if (Find()) tweens_->AddInterval(slot_, std::max(seconds, 0.0f), false);
  return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
  if (Find()) tweens_->AddInterval(slot_, std::max(seconds, 0.0f), true);
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
  if (Find()) tweens_->AddCallback(slot_, std::move(callback), 0.0, true);
  return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atTime, TweenCallback callback) const {
  if (Find()) tweens_->AddCallback(slot_, std::move(callback), std::max(atTime, 0.0f), false);
  return *this;
}

// Playing. A child's phase says whether the playhead is before, inside or past its span, so
// each pass only touches the children whose state changes and a long frame still walks them
// in time order: a tween appended after another on the same target takes its start value from
// where the first one ended.

bool Tweens::EvaluateChild(uint32_t child, double local) {
  Slot& slot = pool_[child];
  // A callback child ignores the local time. Its phase keeps it from firing twice in one pass.
  if (slot.kind == SlotKind::Call) return Fire(child, &Slot::action);
  const double played = local - slot.delay;
  if (!slot.started) {
    // Still in its delay: nothing is applied and no start values are taken yet.
    if (played < 0.0) return true;
    // Rewinding does not clear this flag, so start values are captured and onStart fires once,
    // however often the sequence loops.
    slot.started = true;
    CaptureStart(slot);
    if (!Fire(child, &Slot::onStart)) return false;
  }
  // In a later loop a started child can be back in its delay; it then holds its start value.
  slot.elapsed = std::max(played, 0.0);
  const tween_detail::Position at = Locate(slot, slot.elapsed);
  ApplyTweener(slot, at.loop, at.progress);
  return Fire(child, &Slot::onUpdate);
}

bool Tweens::PlayForward(uint32_t sequence, double position) {
  for (uint32_t child = pool_[sequence].firstChild; child != kNoSlot; child = pool_[child].next) {
    Slot& slot = pool_[child];
    // The list is ordered by start time, so the children after this one have not begun either.
    if (slot.at > position) break;
    if (slot.phase == 2) continue;
    const double span = Span(slot);
    const double local = position - slot.at;
    const bool done = local >= span;
    // An overrun child is evaluated exactly at its span to land on its end. At 1 with a span of
    // 0.5, position 2 gives a local time of 1, which is cut to 0.5.
    if (!EvaluateChild(child, done ? span : local)) return false;
    slot.phase = done ? 2 : 1;
    if (done && slot.kind != SlotKind::Call && !Fire(child, &Slot::onComplete)) return false;
  }
  return true;
}

bool Tweens::PlayBackward(uint32_t sequence, double position) {
  // Runs from last to first, so of several tweens on one target the earliest has the final say.
  // Callback actions, onStart and onComplete stay silent here; onUpdate still fires.
  for (uint32_t child = pool_[sequence].lastChild; child != kNoSlot; child = pool_[child].prev) {
    Slot& slot = pool_[child];
    if (slot.phase == 0) continue;
    const double local = position - slot.at;
    if (local >= Span(slot)) continue;
    if (slot.kind == SlotKind::Tweener && slot.started) {
      slot.elapsed = std::max(local - slot.delay, 0.0);
      const tween_detail::Position at = Locate(slot, slot.elapsed);
      ApplyTweener(slot, at.loop, at.progress);
      if (!Fire(child, &Slot::onUpdate)) return false;
    }
    // For a child at 1 with a span of 1, position 1.5 leaves phase 1 and position 0.5 leaves phase
    // 0, ready to play forward again.
    slot.phase = local <= 0.0 ? 0 : 1;
  }
  return true;
}

// Prepares the next loop without firing callbacks. After moves from 0 to 1 and from 1 to 5 on one
// target, going backward sets 1 and then 0, where the loop must begin.
void Tweens::Rewind(uint32_t sequence) {
  for (uint32_t child = pool_[sequence].lastChild; child != kNoSlot; child = pool_[child].prev) {
    Slot& slot = pool_[child];
    if (slot.phase == 0) continue;
    if (slot.kind == SlotKind::Tweener && slot.started) {
      slot.elapsed = 0.0;
      ApplyTweener(slot, 0, 0.0f);
    }
    slot.phase = 0;
  }
}

void Tweens::AdvanceSequence(uint32_t id, double delta) {
  Slot& slot = pool_[id];
  slot.elapsed += delta;
  const tween_detail::Position at = Locate(slot, slot.elapsed);
  const bool yoyo = slot.loopType == LoopType::Yoyo;
  // Loops passed over within this frame are played to their ends first.
  while (slot.completedLoops < at.loop) {
    // If the new position is in loop 2 and none is completed, two whole passes run here before the
    // current loop is played.
    const bool backward = yoyo && slot.completedLoops % 2 != 0;
    if (!(backward ? PlayBackward(id, 0.0) : PlayForward(id, slot.duration))) return;
    ++slot.completedLoops;
    if (!Fire(id, &Slot::onStepComplete)) return;
    // Yoyo is not rewound, because its next pass sets out from where this one ended. Incremental
    // is rewound like Restart.
    if (!yoyo) Rewind(id);
  }
  const bool backward = yoyo && at.loop % 2 != 0;
  // With a duration of 3, a time of 1 in a backward loop means position 2.
  const double position = backward ? slot.duration - at.time : at.time;
  if (!(backward ? PlayBackward(id, position) : PlayForward(id, position))) return;
  if (!Fire(id, &Slot::onUpdate)) return;
  if (!at.finished) return;
  // The loop above stops short of the last loop, so that one is counted and reported here.
  ++slot.completedLoops;
  if (Fire(id, &Slot::onStepComplete)) Finish(id);
}

bool Tweens::JumpToEnd(uint32_t id) {
  Slot& slot = pool_[id];
  const bool yoyo = slot.loopType == LoopType::Yoyo;
  // An endless sequence ends with the loop it is in.
  const int last = slot.loops > 0 ? slot.loops - 1 : slot.completedLoops;
  const bool backwardNow = yoyo && slot.completedLoops % 2 != 0;
  const bool backwardLast = yoyo && last % 2 != 0;
  if (!(backwardNow ? PlayBackward(id, 0.0) : PlayForward(id, slot.duration))) return false;
  // Loops in between are skipped, as only the final direction matters. A Yoyo of two loops stopped
  // in its first plays forward and then back; one of three needs just the forward pass.
  if (backwardNow == backwardLast) return true;
  return backwardLast ? PlayBackward(id, 0.0) : PlayForward(id, slot.duration);
}

}  // namespace engine
