/*
 * Ties a collider component to the physics world's record of it and answers questions about its
 * shape. Enabling in a live scene hands the collider to the world; disabling, shape changes and
 * destruction then reach the world through record_, and do nothing while it is null. World bounds
 * are worked out afresh from the geometry and the current transform.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

bool Bounds::Contains(glm::vec3 point) const {
  const glm::vec3 low = min();
  const glm::vec3 high = max();
  return point.x >= low.x && point.y >= low.y && point.z >= low.z && point.x <= high.x &&
         point.y <= high.y && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  // Per axis, the distance between centres less both half sizes. Touching faces count: centres 3
  // apart with extents 1 and 2 give 0.
  const glm::vec3 gap = glm::abs(center - other.center) - (extents + other.extents);
  return gap.x <= 0.0f && gap.y <= 0.0f && gap.z <= 0.0f;
}

GameObject& Collision::gameObject() const {
  return collider->gameObject();
}

Transform& Collision::transform() const {
  return collider->transform();
}

Collider::~Collider() {
  if (record_) record_->world->ForgetCollider(*this);
}

void Collider::OnEnable() {
  if (!scene().live()) return;
  scene().GetSystem<PhysicsWorld>().impl().AddCollider(*this);
}

void Collider::OnDisable() {
  if (record_) record_->world->RemoveCollider(*this);
}

void Collider::GeometryChanged() {
  if (record_) record_->world->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool isTrigger) {
  if (isTrigger == isTrigger_) return;
  isTrigger_ = isTrigger;
  GeometryChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (dynamic_cast<const CharacterController*>(this)) return nullptr;
  // The record's body is used only once resolved; otherwise the walk below finds the nearest
  // enabled body, starting at this object.
  if (record_ && !record_->needsResolve) return record_->body ? record_->body->rigidbody : nullptr;
  for (const Transform* at = &transform(); at; at = at->parent()) {
    Rigidbody* body = at->gameObject().FindComponent<Rigidbody>(
        [](const Rigidbody& candidate) { return candidate.isActiveAndEnabled(); });
    if (body) return body;
  }
  return nullptr;
}

Bounds Collider::bounds() const {
  const ColliderGeometry shape = geometry();
  const Transform& at = transform();
  // Mirrored scales are negative, and extents must not be.
  const glm::vec3 scale = glm::abs(at.lossyScale());
  // A controller's capsule ignores its object's rotation, though its centre still follows it.
  const bool upright = dynamic_cast<const CharacterController*>(this) != nullptr;
  const glm::mat3 turn = upright ? glm::mat3(1.0f) : glm::mat3_cast(at.rotation());
  Bounds bounds;
  bounds.center = at.TransformPoint(shape.center);
  switch (shape.shape) {
    case ColliderShape::Box: {
      const glm::vec3 half = glm::abs(shape.halfExtents) * scale;
      // Summing absolute axis parts gives the farthest corner: half sizes (2, 1, 1) turned 90
      // degrees about Z give extents (1, 2, 1).
      for (int row = 0; row < 3; ++row)
        bounds.extents[row] = std::abs(turn[0][row]) * half.x + std::abs(turn[1][row]) * half.y +
                              std::abs(turn[2][row]) * half.z;
      break;
    }
    case ColliderShape::Sphere:
      bounds.extents = glm::vec3(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}));
      break;
    case ColliderShape::Capsule: {
      const int axis = upright ? 1 : shape.direction;
      // The modulo picks the two axes across the capsule: axis 1 gives 2 and 0.
      const float radius =
          std::abs(shape.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // Clamped to a sphere at least, so the segment below never gets a negative length.
      const float height = std::max(std::abs(shape.height) * scale[axis], 2.0f * radius);
      const glm::vec3 halfSegment = turn[axis] * (0.5f * height - radius);
      bounds.extents = glm::abs(halfSegment) + glm::vec3(radius);
      break;
    }
    case ColliderShape::ConvexHull: {
      // An empty hull keeps zero extents, a point at its centre.
      if (!shape.hull || shape.hull->points.empty()) break;
      glm::vec3 low(std::numeric_limits<float>::max());
      glm::vec3 high(-std::numeric_limits<float>::max());
      for (const glm::vec3& point : shape.hull->points) {
        // The scale keeps its sign here, since mirroring an uneven hull moves its points to the
        // other side.
        const glm::vec3 offset = turn * (point * at.lossyScale());
        low = glm::min(low, offset);
        high = glm::max(high, offset);
      }
      bounds.center += (low + high) * 0.5f;
      bounds.extents = (high - low) * 0.5f;
      break;
    }
  }
  return bounds;
}

}  // namespace engine

namespace engine {

void Collider::Reflect(::engine::TypeBuilder<Collider>& type) {
  type.Field("isTrigger", &Collider::isTrigger_);
}

}  // namespace engine
