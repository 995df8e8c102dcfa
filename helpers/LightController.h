#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/light.h"

namespace EngineHelpers {

// Spares phones with little memory the cost of shadows: below 1500 MB of system memory the
// authored light stops casting them.
class LightController : public engine::Component {
  ENGINE_TYPE(LightController);

  static constexpr int kMinMemoryForShadowsMB = 1500;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Light> _lightShadow;
};
ENGINE_REGISTER(LightController)

}  // namespace EngineHelpers
