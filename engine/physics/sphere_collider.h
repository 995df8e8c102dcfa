#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A sphere around `center` (object space). A non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
  ENGINE_TYPE(SphereCollider);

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
  ColliderGeometry geometry() const override {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Sphere;
    geometry.center = center_;
    geometry.radius = radius_;
    return geometry;
  }

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};
ENGINE_REGISTER(SphereCollider)

}  // namespace engine
