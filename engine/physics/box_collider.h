/*
 * Holds a box's center and full size, calls GeometryChanged from each setter, and builds a new
 * ColliderGeometry from the current values on request.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// A box of `size` around `center`, both in the object's space.
class BoxCollider : public Collider {
  ENGINE_TYPE(BoxCollider);

  glm::vec3 center() const { return center_; }
  void SetCenter(glm::vec3 center) {
    center_ = center;
    GeometryChanged();
  }
  glm::vec3 size() const { return size_; }
  void SetSize(glm::vec3 size) {
    size_ = size;
    GeometryChanged();
  }
  ColliderGeometry geometry() const override {
    ColliderGeometry geometry;
    geometry.shape = ColliderShape::Box;
    geometry.center = center_;
    // The geometry takes half extents, so the default size of 1 becomes 0.5 per axis.
    geometry.halfExtents = size_ * 0.5f;
    return geometry;
  }

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};
ENGINE_REGISTER(BoxCollider)

}  // namespace engine
