#pragma once

#include <functional>

#include "engine/core/bound_event.h"
#include "engine/math/curve.h"
#include "engine/routine/routine.h"

namespace engine {
class Component;
class Graphic;
class Transform;
}  // namespace engine

namespace EngineHelpers {

// Timed-routine helpers for hand-shaped animations and delayed actions. The curve routines are
// started on a component (`StartRoutine(EngineExtensions::Bounce(panel, curve))`) and stop
// early, without error, when their target goes away.
class EngineExtensions {
 public:
  EngineExtensions() = delete;

  // Scales the transform uniformly along the curve, one frame at a time on game time, and
  // leaves it at the curve's last value.
  static engine::Routine Bounce(engine::Transform& transform, engine::AnimationCurve curve);
  // The same for a graphic's opacity: the curve's value times `multiplier`, in the colour the
  // graphic had when the fade began.
  static engine::Routine Fade(engine::Graphic& graphic, engine::AnimationCurve curve,
                              float multiplier);
  // Runs `action` after `delay` seconds of game time, as a routine of `owner` (stopping the
  // handle or deactivating the owner cancels it).
  static engine::RoutineHandle StartRoutineWithDelay(engine::Component& owner, float delay,
                                                     std::function<void()> action);
  // Runs `action` at the event's next invocation only.
  static void AddListenerOnce(engine::BoundEvent& event, std::function<void()> action);
};

}  // namespace EngineHelpers
