/*
 * Exposes the sphere's center and radius as named fields, with Collider as the base type.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::Reflect(::engine::TypeBuilder<SphereCollider>& type) {
  type.Base<Collider>()
      .Field("center", &SphereCollider::center_)
      .Field("radius", &SphereCollider::radius_);
}

}  // namespace engine
