/*
 * Turns collider geometry and an object's scale into Bullet shapes, volumes and world poses, and
 * converts drag to Bullet's damping. Scaled works out the sizes for both MakeShape and
 * ShapeVolume, so a box, sphere or capsule has the same dimensions when it collides and when its
 * volume is taken. Hulls bypass it and apply the scale to their points or stored volume directly.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/transform.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/world_impl.h"

namespace engine::detail {

namespace {

// Shapes thinner than this are kept at this size: Bullet cannot collide a flat box.
constexpr float kMinimumExtent = 1e-4f;
// Bullet's usual collision margin; smaller boxes get a proportionally smaller one so the margin
// never eats the whole box.
constexpr float kBoxMargin = 0.04f;
// Bullet rounds a convex hull off by its margin, outside the corners; a thin one keeps a fitted
// piece close to the mesh it is drawn with.
constexpr float kHullMargin = 0.01f;

// Scaled sets just the fields its shape uses; the others keep these defaults, and a hull leaves
// all sizes at zero.
struct Dimensions {
  glm::vec3 halfExtents{0.0f};
  float radius = 0.0f;
  float height = 0.0f;  // capsules, end to end
  int direction = 1;
};

Dimensions Scaled(const ColliderGeometry& geometry, glm::vec3 scale, bool upright) {
  // A mirrored object has negative scale, but sizes must stay positive.
  glm::vec3 size = glm::abs(scale);
  Dimensions dimensions;
  dimensions.direction = upright ? 1 : geometry.direction;
  switch (geometry.shape) {
    case ColliderShape::Box:
      dimensions.halfExtents = glm::max(glm::abs(geometry.halfExtents) * size, kMinimumExtent);
      break;
    case ColliderShape::Sphere:
      dimensions.radius =
          std::max(std::abs(geometry.radius) * std::max({size.x, size.y, size.z}), kMinimumExtent);
      break;
    case ColliderShape::Capsule: {
      int axis = dimensions.direction;
      // The cross-section has to stay round, so the larger scale wins. With scale (1,2,3) along Y,
      // radius 0.5 becomes 1.5 and height 2 becomes 4.
      float across = std::max(size[(axis + 1) % 3], size[(axis + 2) % 3]);
      dimensions.radius = std::max(std::abs(geometry.radius) * across, kMinimumExtent);
      dimensions.height =
          std::max(std::abs(geometry.height) * size[axis], 2.0f * dimensions.radius);
      break;
    }
    case ColliderShape::ConvexHull:
      break;
  }
  return dimensions;
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& geometry, glm::vec3 scale,
                                            bool upright) {
  Dimensions dimensions = Scaled(geometry, scale, upright);
  switch (geometry.shape) {
    case ColliderShape::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(dimensions.halfExtents));
      float smallest =
          std::min({dimensions.halfExtents.x, dimensions.halfExtents.y, dimensions.halfExtents.z});
      // A box with a smallest half extent of 0.02 gets a margin of 0.01; from 0.08 upwards the
      // usual margin applies.
      box->setMargin(std::min(kBoxMargin, 0.5f * smallest));
      return box;
    }
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(dimensions.radius);
    case ColliderShape::Capsule: {
      // Bullet wants the length between the cap centres, not end to end: height 4 with radius 1.5
      // leaves 1. Scaled keeps this from going negative.
      float cylinder = dimensions.height - 2.0f * dimensions.radius;
      if (dimensions.direction == 0)
        return std::make_unique<btCapsuleShapeX>(dimensions.radius, cylinder);
      if (dimensions.direction == 2)
        return std::make_unique<btCapsuleShapeZ>(dimensions.radius, cylinder);
      return std::make_unique<btCapsuleShape>(dimensions.radius, cylinder);
    }
    case ColliderShape::ConvexHull: {
      // A missing hull becomes a tiny sphere, so the caller still gets a valid shape.
      if (!geometry.hull) return std::make_unique<btSphereShape>(kMinimumExtent);
      auto hull = std::make_unique<btConvexHullShape>();
      // Passing false puts off the bounding box update, which is then done once for all points by
      // recalcLocalAabb. The signed scale mirrors the points with their object.
      for (const glm::vec3& point : geometry.hull->points)
        hull->addPoint(ToBt(point * scale), false);
      hull->recalcLocalAabb();
      hull->setMargin(kHullMargin);
      return hull;
    }
  }
  return nullptr;
}

float ShapeVolume(const ColliderGeometry& geometry, glm::vec3 scale, bool upright) {
  Dimensions dimensions = Scaled(geometry, scale, upright);
  const float pi = glm::pi<float>();
  switch (geometry.shape) {
    case ColliderShape::Box:
      return 8.0f * dimensions.halfExtents.x * dimensions.halfExtents.y * dimensions.halfExtents.z;
    case ColliderShape::Sphere:
      return 4.0f / 3.0f * pi * std::pow(dimensions.radius, 3.0f);
    case ColliderShape::Capsule: {
      float r = dimensions.radius;
      // The cylinder between the caps, plus the two half spheres as one whole sphere.
      return pi * r * r * (dimensions.height - 2.0f * r) + 4.0f / 3.0f * pi * r * r * r;
    }
    case ColliderShape::ConvexHull: {
      // A flat hull still gets a share of its body's mass.
      const float volume =
          geometry.hull ? geometry.hull->volume * std::abs(scale.x * scale.y * scale.z) : 0.0f;
      // The floor keeps the volume above zero when the hull is missing or squashed flat by its
      // scale.
      return std::max(volume, kMinimumExtent * kMinimumExtent * kMinimumExtent);
    }
  }
  return 0.0f;
}

btTransform ShapeWorldTransform(const Collider& collider, const ColliderGeometry& geometry,
                                bool upright) {
  const Transform& transform = collider.transform();
  // An upright shape drops the object's rotation for itself, yet its centre is still placed
  // through the full transform.
  glm::quat rotation = upright ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : transform.rotation();
  return ToBt(transform.TransformPoint(geometry.center), rotation);
}

// Bullet multiplies velocity by (1 - damping) to the power of the step, so this damping yields a
// decay of exp(-drag * time). Drag 1 gives 0.632, leaving about 37% of the speed after a second.
// Negative drag counts as none.
float DragToDamping(float drag) {
  return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f);
}

}  // namespace engine::detail
