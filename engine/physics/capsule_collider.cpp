/*
 * Describes the capsule's center, radius, height and axis index to the type builder, with Collider
 * as the base.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

void CapsuleCollider::Reflect(::engine::TypeBuilder<CapsuleCollider>& type) {
  type.Base<Collider>()
      .Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
