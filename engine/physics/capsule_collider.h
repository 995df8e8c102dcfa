#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A capsule around `center` along the object's axis `direction` (0 X, 1 Y, 2 Z). `height` runs
// from end to end, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  ENGINE_TYPE(CapsuleCollider);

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
  int direction() const { return direction_; }
  void SetDirection(int direction) {
    direction_ = direction;
    GeometryChanged();
  }
  ColliderGeometry geometry() const override {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Capsule;
    geometry.center = center_;
    geometry.radius = radius_;
    geometry.height = height_;
    geometry.direction = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    return geometry;
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};
ENGINE_REGISTER(CapsuleCollider)

}  // namespace engine
