#include "engine/render/blob_shadow.h"

#include <algorithm>
#include <cmath>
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
// How far the disc slides along the kept plane before the ground is looked for again: a soft
// disc 0.8 m across that lags this much behind an edge it crosses does not show it.
constexpr float kSlideDistance = 0.15f;
// A rise past a ledge overhead, or a fall below the plane, wants a new ray sooner.
constexpr float kSlideRise = 0.3f;
// Something moving all the time still looks again this often, in case the ground moved.
constexpr int64_t kRayEveryFrames = 30;
// A piece flying fast goes further than that every frame: it looks every third frame, and its
// disc slides along the last ground in between, at most two frames behind at an edge.
constexpr int64_t kFramesBetweenRays = 3;
// Ground whose normal points up less than this (a wall's foot, a tipped crate's side) is too
// steep to slide along.
constexpr float kSteepestSlide = 0.3f;

}  // namespace

void BlobShadow::LateUpdate() {
  const Collider* collider =
      gameObject().FindComponent<Collider>([](const Collider& each) { return each.enabled(); });
  if (!collider) {
    strength_ = 0.0f;
    located_ = false;
    return;
  }
  // The kept world matrix places the shape's centre without walking the parent chain, as the
  // collider's bounds would; a shadow does not mind the rounding.
  const glm::vec3 centre =
      glm::vec3(transform().localToWorldMatrix() * glm::vec4(collider->geometry().center, 1.0f));
  if (located_ && glm::distance(centre, lastCentre_) < kStillDistance) return;
  const int64_t sinceRay = clock().frameCount() - rayFrame_;
  const bool fresh = !located_ || sinceRay >= kRayEveryFrames;
  located_ = true;
  lastCentre_ = centre;
  if (fresh || !FollowPlane(centre, sinceRay < kFramesBetweenRays)) CastRay(centre);
}

bool BlobShadow::FollowPlane(glm::vec3 centre, bool anyDistance) {
  const glm::vec2 across(centre.x - rayCentre_.x, centre.z - rayCentre_.z);
  const bool far =
      glm::length(across) > kSlideDistance || std::fabs(centre.y - rayCentre_.y) > kSlideRise;
  if (far && !anyDistance) return false;
  if (!groundFound_) return true;  // nothing below within reach, and it has not gone far
  if (groundNormal_.y < kSteepestSlide) return false;
  // Straight down from the centre to the plane through the ground point.
  const float height = glm::dot(centre - groundPoint_, groundNormal_) / groundNormal_.y;
  if (height < -kRayLift) return false;
  groundPoint_ = centre - glm::vec3(0.0f, height, 0.0f);
  Shade(std::max(0.0f, height));
  return true;
}

void BlobShadow::CastRay(glm::vec3 centre) {
  rayCentre_ = centre;
  rayFrame_ = clock().frameCount();
  const std::optional<RaycastHit> hit = scene().GetSystem<PhysicsWorld>().Raycast(
      centre + glm::vec3(0.0f, kRayLift, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
      fadeHeight_ + kRayLift, groundLayers_);
  groundFound_ = hit.has_value();
  if (!hit) {
    strength_ = 0.0f;
    return;
  }
  groundPoint_ = hit->point;
  groundNormal_ = hit->normal;
  Shade(std::max(0.0f, hit->distance - kRayLift));
}

void BlobShadow::Shade(float height) {
  const float fade = height <= fullHeight_
                         ? 1.0f
                         : std::max(0.0f, 1.0f - (height - fullHeight_) /
                                                     std::max(fadeHeight_ - fullHeight_, 1e-3f));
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
