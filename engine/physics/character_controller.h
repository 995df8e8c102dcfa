#pragma once

#include <glm/glm.hpp>

#include "engine/physics/collider.h"

namespace engine {

// Bits of CharacterController::collisionFlags(): where the last Move touched something.
struct CollisionFlags {
  static constexpr int None = 0;
  static constexpr int Sides = 1 << 0;
  static constexpr int Above = 1 << 1;
  static constexpr int Below = 1 << 2;
};

// An upright capsule that game code walks around with Move: it is not a rigid body, feels no
// gravity or forces, and stops at or slides along the solid colliders its layer collides with.
// It steps onto ledges up to `stepOffset` high, will not walk up slopes steeper than
// `slopeLimit` degrees and keeps `skinWidth` away from what it touches. Rays hit it, dynamic
// bodies bump into it, and it sets off trigger volumes like a body does: both its object's and
// the trigger's components get OnTriggerEnter/Stay/Exit. Its own isTrigger flag is ignored.
class CharacterController : public Collider {
  ENGINE_TYPE(CharacterController);

  // Moves by `motion` (world space), sliding along what it meets; returns the CollisionFlags.
  // The object's transform is where the move starts, so a teleport by game code counts.
  int Move(glm::vec3 motion);
  // Something was below the capsule during the last Move.
  bool isGrounded() const { return (collisionFlags_ & CollisionFlags::Below) != 0; }
  int collisionFlags() const { return collisionFlags_; }
  // The distance the last Move covered over the frame time.
  glm::vec3 velocity() const { return velocity_; }

  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    GeometryChanged();
  }
  float radius() const { return radius_; }
  void SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
  }
  float height() const { return height_; }
  void SetHeight(float height) {
    height_ = height;
    GeometryChanged();
  }
  float slopeLimit() const { return slopeLimit_; }
  void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float stepOffset() const { return stepOffset_; }
  void SetStepOffset(float offset) { stepOffset_ = offset; }
  float skinWidth() const { return skinWidth_; }
  void SetSkinWidth(float width) { skinWidth_ = width; }
  float minMoveDistance() const { return minMoveDistance_; }
  void SetMinMoveDistance(float distance) { minMoveDistance_ = distance; }

  ColliderGeometry geometry() const override {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Capsule;
    geometry.center = center_;
    geometry.radius = radius_;
    geometry.height = height_;
    geometry.direction = 1;
    return geometry;
  }

 private:
  friend class detail::WorldImpl;
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  int collisionFlags_ = CollisionFlags::None;
  glm::vec3 velocity_{0.0f};
};
ENGINE_REGISTER(CharacterController)

}  // namespace engine
