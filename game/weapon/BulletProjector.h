#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/decal_projector.h"

namespace Game::Weapon {

// Fits a decal projector's depth to the surface in front of it, so a bullet hole paints the wall
// it faces and not whatever lies behind it.
class BulletProjector : public engine::Component {
  ENGINE_TYPE(BulletProjector);

 protected:
  void Start() override;

 private:
  float _distanceTolerance = 0.05f;
  float _origNearClipPlane = 0.0f;
  float _origFarClipPlane = 0.0f;
  engine::Ref<engine::DecalProjector> _projector;
};
ENGINE_REGISTER(BulletProjector)

}  // namespace Game::Weapon
