/*
 * Registers the fixed joint under Joint; it adds no fields.
 */
#include "engine/physics/fixed_joint.h"

namespace engine {

void FixedJoint::Reflect(::engine::TypeBuilder<FixedJoint>& type) {
  type.Base<Joint>();
}

}  // namespace engine
