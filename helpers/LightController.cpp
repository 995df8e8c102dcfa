/*
 * When the component awakes, this switches off the authored light's shadows on devices with little
 * memory. It never switches them on, and an unset light is left alone.
 */
#include "helpers/LightController.h"

#include "engine/core/scene.h"
#include "engine/platform/screen.h"

namespace EngineHelpers {

void LightController::Awake() {
  engine::Light* light = _lightShadow.Get();
  if (!light) return;
  // The comparison is strict, so a device reporting exactly 1500 keeps its shadows.
  if (scene().GetSystem<engine::Screen>().systemMemoryMegabytes() < kMinMemoryForShadowsMB)
    light->SetShadows(false);
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void LightController::Reflect(::engine::TypeBuilder<LightController>& type) {
  type.Field("_lightShadow", &LightController::_lightShadow);
}

}  // namespace EngineHelpers
