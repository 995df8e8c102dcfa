#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Moves smaller than this keep the last ground found: resting things cast no rays.
constexpr float kStillDistance = 0.002f;
// The ray starts a little above the centre, so a centre resting on the ground still finds it.
constexpr float kRayLift = 0.05f;

const Collider* EnabledCollider(const GameObject& object) {
  for (const Collider* collider : object.GetComponents<Collider>())
    if (collider->enabled()) return collider;
  return nullptr;
}

}  // namespace

void BlobShadow::LateUpdate() {
  const Collider* collider = EnabledCollider(gameObject());
  if (!collider) {
    strength_ = 0.0f;
    located_ = false;
    return;
  }
  const glm::vec3 centre = collider->bounds().center;
  if (located_ && glm::distance(centre, lastCentre_) < kStillDistance) return;
  located_ = true;
  lastCentre_ = centre;
  const std::optional<RaycastHit> hit = scene().GetSystem<PhysicsWorld>().Raycast(
      centre + glm::vec3(0.0f, kRayLift, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
      fadeHeight_ + kRayLift, groundLayers_);
  if (!hit) {
    strength_ = 0.0f;
    return;
  }
  const float height = std::max(0.0f, hit->distance - kRayLift);
  const float fade = height <= fullHeight_
                         ? 1.0f
                         : std::max(0.0f, 1.0f - (height - fullHeight_) /
                                                     std::max(fadeHeight_ - fullHeight_, 1e-3f));
  groundPoint_ = hit->point;
  groundNormal_ = hit->normal;
  strength_ = opacity_ * fade;
}

void BlobShadow::Reflect(::engine::TypeBuilder<BlobShadow>& type) {
  type.Field("radius", &BlobShadow::radius_)
      .Field("opacity", &BlobShadow::opacity_)
      .Field("fullHeight", &BlobShadow::fullHeight_)
      .Field("fadeHeight", &BlobShadow::fadeHeight_)
      .Field("groundLayers", &BlobShadow::groundLayers_);
}

}  // namespace engine
