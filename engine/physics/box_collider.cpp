/*
 * Describes the box's center and size to the type builder, with Collider as base.
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::Reflect(::engine::TypeBuilder<BoxCollider>& type) {
  type.Base<Collider>().Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

}  // namespace engine
