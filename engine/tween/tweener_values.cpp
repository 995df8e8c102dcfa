/*
 * Captures a slot's start and end values when its tween starts, then turns a loop and a progress
 * into a value and writes it through a Transform or the slot's setter. CaptureStart has to run
 * before ApplyTweener, which blends what was captured. Locate supplies the loop and progress for
 * an elapsed time. Plain values travel in a vec4, while rotations use the slot's quaternion fields
 * and are blended as turns.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "engine/tween/tween_slot.h"

namespace engine::tween_detail {
namespace {

// The Euler and punch properties also turn a transform but stay out, because they do not blend
// between startRotation and endRotation.
bool IsRotation(Property property) {
  return property == Property::Rotation || property == Property::LocalRotation;
}

glm::vec4 ReadCurrent(Slot& slot) {
  const Transform* transform = slot.transform;
  switch (slot.property) {
    case Property::Custom:
      return slot.get();
    case Property::CustomAlpha:
      // Alpha moves into x, the channel ApplyTweener reads back, so the end alpha has to sit in
      // given.x as well.
      return glm::vec4(slot.get().a, 0.0f, 0.0f, 0.0f);
    case Property::Position:
      return glm::vec4(transform->position(), 0.0f);
    case Property::LocalPosition:
    case Property::PunchPosition:
      return glm::vec4(transform->localPosition(), 0.0f);
    case Property::LocalScale:
    case Property::PunchScale:
      return glm::vec4(transform->localScale(), 0.0f);
    case Property::EulerBy:
      return glm::vec4(transform->eulerAngles(), 0.0f);
    case Property::LocalEulerBy:
      return glm::vec4(transform->localEulerAngles(), 0.0f);
    default:
      return glm::vec4(0.0f);
  }
}

// The rotation from the start to the end, taken the short way round.
glm::quat ShortTurn(const Slot& slot) {
  // q and -q are the same rotation, so a negative w marks a turn of more than 180 degrees and
  // flipping the sign gives the shorter one. Going from 0 to 270 degrees, w is cos(135), about
  // -0.71, and the result is 90 degrees backwards.
  glm::quat turn = slot.endRotation * glm::inverse(slot.startRotation);
  return turn.w < 0.0f ? -turn : turn;
}

glm::quat Repeat(glm::quat turn, int times) {
  const float angle = glm::angle(turn);
  // A turn this small has no dependable axis, so it counts as no turn at all.
  if (angle < 1e-6f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return glm::angleAxis(angle * static_cast<float>(times), glm::axis(turn));
}

}  // namespace

void CaptureStart(Slot& slot) {
  if (IsRotation(slot.property)) {
    const glm::quat current = slot.property == Property::Rotation ? slot.transform->rotation()
                                                                  : slot.transform->localRotation();
    // Multiplying on the right applies the given rotation in the object's own current frame.
    const glm::quat target = slot.relative ? current * slot.givenRotation : slot.givenRotation;
    slot.startRotation = slot.from ? target : current;
    slot.endRotation = slot.from ? current : target;
    return;
  }
  if (slot.property == Property::PunchRotation) {
    slot.startRotation = slot.transform->localRotation();
    return;
  }
  const glm::vec4 current = ReadCurrent(slot);
  // Punches need only the resting value; the end stays unset, because ApplyTweener adds the wave
  // to the start.
  if (slot.property == Property::PunchPosition || slot.property == Property::PunchScale) {
    slot.start = current;
    return;
  }
  const bool relative = slot.relative || slot.property == Property::EulerBy ||
                        slot.property == Property::LocalEulerBy;
  const glm::vec4 target = relative ? current + slot.given : slot.given;
  // With a current value of 2 and a relative change of 5, the tween runs from 2 to 7; with `from`
  // set it runs from 7 back to 2.
  slot.start = slot.from ? target : current;
  slot.end = slot.from ? current : target;
}

float EasedProgress(const Slot& slot, float progress) {
  return slot.useCurve ? slot.curve.Evaluate(progress)
                       : EvaluateEase(slot.ease, progress, slot.shape);
}

void ApplyTweener(Slot& slot, int loop, float progress) {
  // Mirrored before easing, so odd loops retrace the same curve backwards: progress 0.25 in loop 1
  // is eased as 0.75.
  if (slot.loopType == LoopType::Yoyo && loop % 2 != 0) progress = 1.0f - progress;
  const float eased = EasedProgress(slot, progress);
  const int repeats = slot.loopType == LoopType::Incremental ? loop : 0;
  // Incremental loops go past the end value. From 0 to 10, loop 2 at an eased 0.5 has share 2.5
  // and yields 25.
  const float share = static_cast<float>(repeats) + eased;
  // Weighted so a share of exactly 0 or 1 lands on the start or end value to the last bit.
  const glm::vec4 value = slot.start * (1.0f - share) + slot.end * share;
  const auto punch = [&] {
    return glm::vec3(slot.given) * PunchWave(eased, slot.vibrato, slot.elasticity);
  };
  Transform* transform = slot.transform;
  switch (slot.property) {
    case Property::Custom:
      slot.set(value);
      break;
    case Property::CustomAlpha: {
      // The colour is read again at each step, so changes made elsewhere to the other three
      // channels survive.
      glm::vec4 color = slot.get();
      color.a = value.x;
      slot.set(color);
      break;
    }
    case Property::Position:
      transform->SetPosition(glm::vec3(value));
      break;
    case Property::LocalPosition:
      transform->SetLocalPosition(glm::vec3(value));
      break;
    case Property::LocalScale:
      transform->SetLocalScale(glm::vec3(value));
      break;
    case Property::Rotation:
    case Property::LocalRotation: {
      const glm::quat turn = ShortTurn(slot);
      // Earlier incremental loops are applied as whole turns first. For a 90 degree turn, loop 2
      // starts from 180 and reaches 225 at an eased 0.5.
      const glm::quat from =
          repeats == 0 ? slot.startRotation : Repeat(turn, repeats) * slot.startRotation;
      const glm::quat rotation = glm::normalize(glm::slerp(from, turn * from, eased));
      if (slot.property == Property::Rotation) {
        transform->SetRotation(rotation);
      } else {
        transform->SetLocalRotation(rotation);
      }
      break;
    }
    case Property::EulerBy:
      transform->SetEulerAngles(glm::vec3(value));
      break;
    case Property::LocalEulerBy:
      transform->SetLocalEulerAngles(glm::vec3(value));
      break;
    case Property::PunchPosition:
      transform->SetLocalPosition(glm::vec3(slot.start) + punch());
      break;
    case Property::PunchScale:
      transform->SetLocalScale(glm::vec3(slot.start) + punch());
      break;
    case Property::PunchRotation:
      transform->SetLocalRotation(slot.startRotation * FromEulerDegrees(punch()));
      break;
  }
}

double Span(const Slot& slot) {
  const int loops = slot.loops > 0 ? slot.loops : 1;
  return static_cast<double>(slot.delay) + static_cast<double>(slot.duration) * loops;
}

Position Locate(const Slot& slot, double elapsed) {
  const int lastLoop = slot.loops > 0 ? slot.loops - 1 : 0;
  const double length = slot.duration;
  // Without a length there is nothing to divide by, so the tween is finished at once, even an
  // endless one.
  if (slot.duration <= 0.0f) return {lastLoop, 1.0f, length, true};
  if (slot.loops > 0 && elapsed >= length * slot.loops) return {lastLoop, 1.0f, length, true};
  // Usually still in the loop of the last step, which spares the division.
  int loop = slot.completedLoops;
  // With 2 second loops and one completed, 3 seconds gives time 1 and progress 0.5 directly. At 5
  // seconds time would be 3, so the loop is recomputed as 2 with time 1.
  double time = elapsed - length * loop;
  if (time < 0.0 || time >= length) {
    loop = static_cast<int>(std::floor(elapsed / length));
    time = std::min(elapsed - length * loop, length);
  }
  return {loop, static_cast<float>(time) / slot.duration, time, false};
}

}  // namespace engine::tween_detail
