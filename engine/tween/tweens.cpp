/*
 * Creates, steps and ends tweens, all held as slots in one pool and named by index plus
 * generation. Each frame OnFrameUpdate walks the active list and passes time to Advance, which
 * uses up the delay, starts the tween, applies its values and fires callbacks until Finish or End.
 * Ending only marks a slot and puts it on a pending list; Flush recycles it later. The counter
 * depth_ is raised around walks and callbacks, and Flush does nothing until it is back to zero.
 * Slots with a parent are skipped by the walks here, since their sequence stands for them.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"

namespace engine {

using tween_detail::kNoSlot;
using tween_detail::Property;
using tween_detail::Slot;
using tween_detail::SlotKind;

namespace {

// Killed, or its completion is running: either way it no longer counts as a running tween.
bool Over(const Slot& slot) {
  return slot.killed || slot.completing;
}

}  // namespace

Tweens::Tweens(Scene& scene) : scene_(scene), life_(std::make_shared<char>(0)) {}

Tweens::~Tweens() = default;

// Tweeners and sequences share one pool, so only the sum counts: 10 and 5 ask for 15 slots in
// total, including those in use. Negative counts are taken as zero, and the pool never shrinks.
void Tweens::SetCapacity(int tweeners, int sequences) {
  const uint32_t wanted = static_cast<uint32_t>(std::max(tweeners, 0) + std::max(sequences, 0));
  active_.reserve(wanted);
  while (pool_.size() < wanted) {
    const uint32_t id = pool_.Add();
    pool_[id].nextFree = freeHead_;
    freeHead_ = id;
  }
}

int Tweens::activeCount() const {
  int count = 0;
  for (uint32_t id : active_) {
    const Slot& slot = pool_[id];
    // A child can stay listed until the next Flush, so the parent test is needed to count a
    // sequence with its children as one.
    if (!Over(slot) && slot.parent == kNoSlot) ++count;
  }
  return count;
}

// Creation.

uint32_t Tweens::Allocate(SlotKind kind) {
  uint32_t id = freeHead_;
  if (id != kNoSlot) {
    // Free slots were reset by Flush or are newly built, so the fields not set here hold their
    // defaults.
    freeHead_ = pool_[id].nextFree;
  } else {
    id = pool_.Add();
  }
  Slot& slot = pool_[id];
  slot.kind = kind;
  slot.nextFree = kNoSlot;
  // This may reallocate active_, even in the middle of a walk when a callback creates a tween.
  // Walks therefore use indices, not iterators; Slot references stay valid because the pool does
  // not move its elements.
  active_.push_back(id);
  return id;
}

void Tweens::Watch(Slot& slot, Object* target) {
  slot.target = target;
  // Kept as a weak pointer, so watching does not extend the target's life.
  slot.targetLife = target ? target->LifeToken() : std::shared_ptr<void>();
  slot.targetObject = nullptr;
  slot.targetComponent = nullptr;
  // Transform is tested before Component, so a transform is watched through its game object's
  // destroy request. A null target fails all three casts and leaves the tween unwatched.
  if (auto* transform = dynamic_cast<Transform*>(target)) {
    slot.targetObject = &transform->gameObject();
  } else if (auto* object = dynamic_cast<GameObject*>(target)) {
    slot.targetObject = object;
  } else if (auto* component = dynamic_cast<Component*>(target)) {
    slot.targetComponent = component;
  }
}

TweenHandle Tweens::HandleOf(uint32_t id) {
  return TweenHandle(this, life_, id, pool_[id].generation);
}

TweenHandle Tweens::NewCustom(Object* target, Property property, glm::vec4 endValue, float duration,
                              InlineFunction<glm::vec4()> getter,
                              InlineFunction<void(const glm::vec4&)> setter) {
  const uint32_t id = Allocate(SlotKind::Tweener);
  Slot& slot = pool_[id];
  Watch(slot, target);
  slot.property = property;
  slot.given = endValue;
  // A negative duration becomes zero, which makes the tween reach its end on its first step.
  slot.duration = std::max(duration, 0.0f);
  slot.get = std::move(getter);
  slot.set = std::move(setter);
  return HandleOf(id);
}

TweenHandle Tweens::NewTransform(Transform& transform, Property property, glm::vec4 given,
                                 glm::quat givenRotation, float duration) {
  const uint32_t id = Allocate(SlotKind::Tweener);
  Slot& slot = pool_[id];
  // Sets the same watch fields as Watch, without the casts, because the type is already known.
  // ApplyTweener uses the raw transform pointer unchecked, so targets are tested with TargetsAlive
  // before a tween is stepped or completed.
  slot.target = &transform;
  slot.targetLife = transform.LifeToken();
  slot.targetObject = &transform.gameObject();
  slot.targetComponent = nullptr;
  slot.transform = &transform;
  slot.property = property;
  slot.given = given;
  slot.givenRotation = givenRotation;
  slot.duration = std::max(duration, 0.0f);
  return HandleOf(id);
}

TweenHandle Tweens::NewPunch(Transform& transform, Property property, glm::vec3 punch,
                             float duration, int vibrato, float elasticity) {
  TweenHandle handle =
      NewTransform(transform, property, glm::vec4(punch, 0.0f), glm::quat(1, 0, 0, 0), duration);
  // The new handle's index leads straight to the slot, as nothing can have ended the tween yet.
  Slot& slot = pool_[handle.slot_];
  slot.vibrato = vibrato;
  slot.elasticity = elasticity;
  return handle;
}

TweenHandle Tweens::Move(Transform& transform, glm::vec3 position, float duration) {
  return NewTransform(transform, Property::Position, glm::vec4(position, 0.0f),
                      glm::quat(1, 0, 0, 0), duration);
}

TweenHandle Tweens::LocalMove(Transform& transform, glm::vec3 position, float duration) {
  return NewTransform(transform, Property::LocalPosition, glm::vec4(position, 0.0f),
                      glm::quat(1, 0, 0, 0), duration);
}

TweenHandle Tweens::Scale(Transform& transform, glm::vec3 scale, float duration) {
  return NewTransform(transform, Property::LocalScale, glm::vec4(scale, 0.0f),
                      glm::quat(1, 0, 0, 0), duration);
}

TweenHandle Tweens::Scale(Transform& transform, float uniformScale, float duration) {
  return Scale(transform, glm::vec3(uniformScale), duration);
}

TweenHandle Tweens::Rotate(Transform& transform, glm::quat rotation, float duration) {
  // Normalised because the turn and angle arithmetic in ApplyTweener expects unit quaternions.
  return NewTransform(transform, Property::Rotation, glm::vec4(0.0f), glm::normalize(rotation),
                      duration);
}

TweenHandle Tweens::Rotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  return Rotate(transform, FromEulerDegrees(eulerDegrees), duration);
}

TweenHandle Tweens::LocalRotate(Transform& transform, glm::quat rotation, float duration) {
  return NewTransform(transform, Property::LocalRotation, glm::vec4(0.0f), glm::normalize(rotation),
                      duration);
}

TweenHandle Tweens::LocalRotate(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  return LocalRotate(transform, FromEulerDegrees(eulerDegrees), duration);
}

TweenHandle Tweens::RotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  // Stored as degrees and not as a quaternion, so 720 really makes two turns; as a quaternion it
  // would equal no rotation.
  return NewTransform(transform, Property::EulerBy, glm::vec4(eulerDegrees, 0.0f),
                      glm::quat(1, 0, 0, 0), duration);
}

TweenHandle Tweens::LocalRotateBy(Transform& transform, glm::vec3 eulerDegrees, float duration) {
  return NewTransform(transform, Property::LocalEulerBy, glm::vec4(eulerDegrees, 0.0f),
                      glm::quat(1, 0, 0, 0), duration);
}

TweenHandle Tweens::PunchPosition(Transform& transform, glm::vec3 punch, float duration,
                                  int vibrato, float elasticity) {
  return NewPunch(transform, Property::PunchPosition, punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato,
                               float elasticity) {
  return NewPunch(transform, Property::PunchScale, punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::PunchRotation(Transform& transform, glm::vec3 punch, float duration,
                                  int vibrato, float elasticity) {
  return NewPunch(transform, Property::PunchRotation, punch, duration, vibrato, elasticity);
}

TweenHandle Tweens::DelayedCall(float delay, TweenCallback callback, bool realTime) {
  const uint32_t id = Allocate(SlotKind::Call);
  Slot& slot = pool_[id];
  // A delay of zero or less still does not run the callback here; it waits for the slot's first
  // step or an early completion.
  slot.delay = std::max(delay, 0.0f);
  slot.realTime = realTime;
  slot.action = std::move(callback);
  return HandleOf(id);
}

SequenceHandle Tweens::Sequence() {
  const uint32_t id = Allocate(SlotKind::Sequence);
  // Replaces the slot default of OutQuad.
  pool_[id].ease = Ease::Linear;
  return SequenceHandle(HandleOf(id));
}

// Looking up and ending.

Slot* Tweens::Find(uint32_t id, uint32_t generation) {
  if (id >= pool_.size()) return nullptr;
  Slot& slot = pool_[id];
  // Fails for a tween whose onComplete is running, so a handle used inside that callback finds
  // nothing. The kind test catches pool slots not in use, whose generation could still match.
  if (slot.generation != generation || Over(slot) || slot.kind == SlotKind::Free) return nullptr;
  return &slot;
}

bool Tweens::TargetsAlive(const Slot& slot) const {
  const auto alive = [](const Slot& tween) {
    if (!tween.target) return true;
    // Has to come first: once the target is freed, the raw pointers tested below may dangle.
    if (tween.targetLife.expired()) return false;
    if (tween.targetObject && tween.targetObject->destroyRequested()) return false;
    return !(tween.targetComponent && tween.targetComponent->destroyRequested());
  };
  if (!alive(slot)) return false;
  // One dead target among the direct children is enough to fail the whole sequence.
  for (uint32_t child = slot.firstChild; child != kNoSlot; child = pool_[child].next)
    if (!alive(pool_[child])) return false;
  return true;
}

bool Tweens::Targets(const Slot& slot, const Object& target) const {
  if (slot.target == &target) return true;
  for (uint32_t child = slot.firstChild; child != kNoSlot; child = pool_[child].next)
    if (pool_[child].target == &target) return true;
  return false;
}

// Ends a slot once and leaves its memory for Flush. Children are ended without notice, so only the
// outermost tween's onKill can run.
void Tweens::End(uint32_t id, bool notify) {
  Slot& slot = pool_[id];
  if (slot.killed) return;
  // Set before anything else runs, so a second End from inside onKill returns early.
  slot.killed = true;
  // Old handles stop matching from here on, and a Fire still on the stack sees that its tween has
  // ended.
  ++slot.generation;
  for (uint32_t child = slot.firstChild; child != kNoSlot; child = pool_[child].next)
    End(child, false);
  slot.nextFree = pendingHead_;
  pendingHead_ = id;
  if (notify && slot.onKill) {
    // Run from a local, with depth_ raised, so that a Flush reached from the callback cannot reset
    // this slot.
    TweenCallback onKill = std::move(slot.onKill);
    ++depth_;
    onKill();
    --depth_;
  }
}

// Slots are only recycled once no walk or callback runs, so a slot index held by a walk never
// turns into another tween underneath it.
void Tweens::Flush() {
  if (depth_ > 0) return;
  // Has to happen before the reset below, which clears `killed` and would leave recycled slots in
  // the list. Slots that gained a parent are dropped too, as their sequence now drives them.
  std::erase_if(active_, [this](uint32_t id) {
    const Slot& slot = pool_[id];
    return slot.killed || slot.parent != kNoSlot;
  });
  while (pendingHead_ != kNoSlot) {
    const uint32_t id = pendingHead_;
    Slot& slot = pool_[id];
    pendingHead_ = slot.nextFree;
    const uint32_t generation = slot.generation;
    AnimationCurve curve = std::move(slot.curve);
    slot = Slot{};
    // The generation outlives the reset; going back to 1 would let old handles match the next
    // tween in this slot.
    slot.generation = generation;
    slot.curve = std::move(curve);
    slot.nextFree = freeHead_;
    freeHead_ = id;
  }
}

// Runs one of the slot's callbacks, if set, and tells whether the tween is still alive. On false
// the caller has to stop at once, because the tween was ended.
bool Tweens::Fire(uint32_t id, TweenCallback Slot::*callback) {
  Slot& slot = pool_[id];
  const uint32_t generation = slot.generation;
  if (!(slot.*callback)) return !slot.killed;
  // The callback runs from a local so that replacing it or ending the tween from inside
  // cannot destroy it while it runs.
  TweenCallback running = std::move(slot.*callback);
  ++depth_;
  running();
  --depth_;
  if (slot.generation != generation) return false;
  // Put back for the next call, as onUpdate and onStepComplete fire repeatedly, unless the
  // callback installed a replacement for itself.
  if (!(slot.*callback)) slot.*callback = std::move(running);
  return true;
}

// Running.

void Tweens::OnFrameUpdate() {
  const Clock& clock = scene_.clock();
  const double gameDelta = clock.deltaTime();
  const double realDelta = clock.unscaledDeltaTime();
  ++depth_;
  // Tweens started by callbacks during the walk join the list behind `count` and first run
  // next frame.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t id = active_[i];
    Slot& slot = pool_[id];
    if (slot.killed || slot.parent != kNoSlot) continue;
    // Checked before `playing`, so a paused tween is also dropped when its target goes away.
    if (!TargetsAlive(slot)) {
      End(id, false);
      continue;
    }
    if (!slot.playing) continue;
    // Each slot picks its own clock, then scales it: a 0.02 second frame at timeScale 2 advances
    // it by 0.04.
    Advance(id, (slot.realTime ? realDelta : gameDelta) * slot.timeScale);
  }
  --depth_;
  Flush();
}

void Tweens::Advance(uint32_t id, double delta) {
  Slot& slot = pool_[id];
  if (!slot.started) {
    slot.waited += delta;
    if (slot.waited < slot.delay) return;
    // Time beyond the delay is not lost. With a delay of 0.5, 0.48 waited and a delta of 0.05, the
    // tween starts with 0.03 already to play.
    delta = slot.waited - slot.delay;
    if (!Start(id)) return;
  }
  if (slot.kind == SlotKind::Sequence) {
    AdvanceSequence(id, delta);
  } else {
    AdvanceTweener(id, delta);
  }
}

bool Tweens::Start(uint32_t id) {
  Slot& slot = pool_[id];
  slot.started = true;
  // Captured before onStart runs, so values that callback changes do not affect the start.
  if (slot.kind == SlotKind::Tweener) CaptureStart(slot);
  return Fire(id, &Slot::onStart);
}

void Tweens::AdvanceTweener(uint32_t id, double delta) {
  Slot& slot = pool_[id];
  if (slot.kind == SlotKind::Call) {
    // If the action ends its own tween, Fire returns false and Finish is skipped.
    if (Fire(id, &Slot::action)) Finish(id);
    return;
  }
  slot.elapsed += delta;
  const tween_detail::Position at = Locate(slot, slot.elapsed);
  ApplyTweener(slot, at.loop, at.progress);
  if (!Fire(id, &Slot::onUpdate)) return;
  // A long frame can pass several loops. With 1 second loops and 3.5 seconds played in one step,
  // the value is applied once, in loop 3, and onStepComplete fires three times. On the finishing
  // step the last loop counts as well.
  const int passed = at.finished ? std::max(slot.loops, 1) : at.loop;
  while (slot.completedLoops < passed) {
    // Counted before the callback, which therefore sees the loop as done.
    ++slot.completedLoops;
    if (!Fire(id, &Slot::onStepComplete)) return;
  }
  if (at.finished) Finish(id);
}

void Tweens::Finish(uint32_t id) {
  // From here Find, Kill and IsTweening pass over the tween, so onComplete cannot complete it a
  // second time. End then runs onKill after onComplete.
  pool_[id].completing = true;
  if (Fire(id, &Slot::onComplete)) End(id, true);
}

void Tweens::CompleteNow(uint32_t id) {
  Slot& slot = pool_[id];
  // With a dead target nothing may be written, so the tween ends without any callback.
  if (!TargetsAlive(slot)) {
    End(id, false);
    return;
  }
  // Any remaining delay is skipped, but the start values still have to be captured before the end
  // is applied.
  if (!slot.started && !Start(id)) return;
  switch (slot.kind) {
    case SlotKind::Tweener: {
      // The final value depends on the loop: a Yoyo tween with 2 loops ends on loop 1, which is
      // mirrored, and so lands on its start value. An endless tween completes the loop it is in.
      // Neither onUpdate nor onStepComplete fires for a tweener here.
      const int last =
          slot.loops > 0 ? slot.loops - 1 : tween_detail::Locate(slot, slot.elapsed).loop;
      ApplyTweener(slot, last, 1.0f);
      break;
    }
    case SlotKind::Call:
      if (!Fire(id, &Slot::action)) return;
      break;
    case SlotKind::Sequence:
      if (!JumpToEnd(id)) return;
      break;
    case SlotKind::Free:
      return;
  }
  Finish(id);
}

void Tweens::KillOne(uint32_t id, bool complete) {
  if (complete) {
    CompleteNow(id);
  } else {
    End(id, true);
  }
}

// Ends top-level tweens that touch the target and returns how many. A sequence with one matching
// child is ended whole and counts once.
int Tweens::Kill(const Object& target, bool complete) {
  int count = 0;
  ++depth_;
  // The size is fixed up front, so tweens created by callbacks during the walk survive it.
  const size_t size = active_.size();
  for (size_t i = 0; i < size; ++i) {
    const uint32_t id = active_[i];
    const Slot& slot = pool_[id];
    if (Over(slot) || slot.parent != kNoSlot || !Targets(slot, target)) continue;
    ++count;
    KillOne(id, complete);
  }
  --depth_;
  Flush();
  return count;
}

int Tweens::KillAll(bool complete) {
  int count = 0;
  // Holds back Flush while callbacks run, so the indices in active_ keep naming the same tweens
  // until the walk is over.
  ++depth_;
  const size_t size = active_.size();
  for (size_t i = 0; i < size; ++i) {
    const uint32_t id = active_[i];
    const Slot& slot = pool_[id];
    if (Over(slot) || slot.parent != kNoSlot) continue;
    ++count;
    KillOne(id, complete);
  }
  --depth_;
  Flush();
  return count;
}

bool Tweens::IsTweening(const Object& target) const {
  for (uint32_t id : active_) {
    const Slot& slot = pool_[id];
    // A target also counts when just a direct child of a running sequence uses it, even if that
    // child has not begun.
    if (!Over(slot) && slot.parent == kNoSlot && Targets(slot, target)) return true;
  }
  return false;
}

}  // namespace engine
