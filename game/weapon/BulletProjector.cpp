/*
 * Casts one ray between a decal projector's clip planes at start and, on a hit, narrows both
 * planes to a thin slab around the surface. Without a projector or a hit the planes stay as they
 * were.
 */
#include "game/weapon/BulletProjector.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace Game::Weapon {

void BulletProjector::Start() {
  engine::DecalProjector* projector = _projector.Get();
  if (!projector) projector = GetComponent<engine::DecalProjector>();
  if (!projector) return;
  _origNearClipPlane = projector->nearClipPlane();
  _origFarClipPlane = projector->farClipPlane();
  const engine::Transform& node = projector->transform();
  const glm::vec3 forward = node.forward();
  // The ray starts at the near plane, so the near distance is added back to hit->distance below.
  // Near 0.1, hit 0.9 and tolerance 0.05 give planes at 0.95 and 1.05.
  const std::optional<engine::RaycastHit> hit = scene().GetSystem<engine::PhysicsWorld>().Raycast(
      node.position() + _origNearClipPlane * forward, forward,
      _origFarClipPlane - _origNearClipPlane, ~projector->ignoreLayers());
  if (!hit) return;
  projector->SetNearClipPlane(
      std::max(hit->distance + _origNearClipPlane - _distanceTolerance, 0.0f));
  projector->SetFarClipPlane(hit->distance + _origNearClipPlane + _distanceTolerance);
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void BulletProjector::Reflect(::engine::TypeBuilder<BulletProjector>& type) {
  type.Field("_distanceTolerance", &BulletProjector::_distanceTolerance)
      .Field("_projector", &BulletProjector::_projector);
}

}  // namespace Game::Weapon
