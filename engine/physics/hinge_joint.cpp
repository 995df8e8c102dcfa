/*
 * Registers the limits and the hinge's own two fields by name, the hinge on top of what Joint
 * registers.
 */
#include "engine/physics/hinge_joint.h"

namespace engine {

void JointLimits::Reflect(::engine::TypeBuilder<JointLimits>& type) {
  type.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}

}  // namespace engine

namespace engine {

void HingeJoint::Reflect(::engine::TypeBuilder<HingeJoint>& type) {
  type.Base<Joint>()
      .Field("useLimits", &HingeJoint::useLimits_)
      .Field("limits", &HingeJoint::limits_);
}

}  // namespace engine
