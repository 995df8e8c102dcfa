/*
 * Implements curve-driven scaling and fading, delayed calls and one-time event listeners. Bounce
 * and Fade share one pattern: set the value for the elapsed time, wait a frame, check that the
 * target still exists, and finish on the curve's last value.
 */
#include "helpers/EngineExtensions.h"

#include <memory>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"

namespace EngineHelpers {

namespace {

engine::Routine Delayed(float delay, std::function<void()> action) {
  co_await engine::WaitSeconds(delay);
  action();
}

}  // namespace

engine::Routine EngineExtensions::Bounce(engine::Transform& transform,
                                         engine::AnimationCurve curve) {
  // The target may be destroyed while the routine waits, and a plain reference could not show
  // that. The Ref is tested after each wait, before it is used again.
  const engine::Ref<engine::Transform> target(&transform);
  const engine::Clock& clock = transform.gameObject().scene().clock();
  const float end = curve.LastKeyTime();
  float elapsed = 0.0f;
  while (elapsed <= end) {
    target->SetLocalScale(glm::vec3(curve.Evaluate(elapsed)));
    elapsed += clock.deltaTime();
    co_await engine::NextFrame();
    if (!target) co_return;
  }
  // Frames rarely land on the curve's end. With an end of 1.0 and frames of 0.3 seconds, the loop
  // samples 0, 0.3, 0.6 and 0.9, then leaves at 1.2, so the last value is set here.
  target->SetLocalScale(glm::vec3(curve.LastKeyValue()));
}

engine::Routine EngineExtensions::Fade(engine::Graphic& graphic, engine::AnimationCurve curve,
                                       float multiplier) {
  const engine::Ref<engine::Graphic> target(&graphic);
  const engine::Clock& clock = graphic.scene().clock();
  // Read once, so a colour set on the graphic during the fade is overwritten at the next step.
  const engine::Color color = graphic.color();
  const float end = curve.LastKeyTime();
  float elapsed = 0.0f;
  while (elapsed <= end) {
    target->SetColor(color.WithAlpha(curve.Evaluate(elapsed) * multiplier));
    elapsed += clock.deltaTime();
    co_await engine::NextFrame();
    if (!target) co_return;
  }
  target->SetColor(color.WithAlpha(curve.LastKeyValue() * multiplier));
}

engine::RoutineHandle EngineExtensions::StartRoutineWithDelay(engine::Component& owner, float delay,
                                                              std::function<void()> action) {
  // The action is moved into the routine's own parameter, so it outlives this call and lasts
  // through the delay.
  return owner.StartRoutine(Delayed(delay, std::move(action)));
}

void EngineExtensions::AddListenerOnce(engine::BoundEvent& event, std::function<void()> action) {
  // The listener needs its own id, which is known only once AddListener returns. Sharing the id
  // lets the lambda read the value stored after it was created.
  auto id = std::make_shared<engine::BoundEvent::ListenerId>(0);
  // Removed before the action runs, so an action that invokes the event again does not run
  // twice. The event calls a copy of its listeners, so removing this one mid-call is safe.
  *id = event.AddListener([&event, id, action = std::move(action)] {
    event.RemoveListener(*id);
    action();
  });
}

}  // namespace EngineHelpers
