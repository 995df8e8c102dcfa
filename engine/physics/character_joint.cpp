/*
 * Describes the swing axis, the twist and swing limits and the switch that turns the limits on to
 * the type builder, with Joint as the base.
 */
#include "engine/physics/character_joint.h"

namespace engine {

void CharacterJoint::Reflect(::engine::TypeBuilder<CharacterJoint>& type) {
  type.Base<Joint>()
      .Field("swingAxis", &CharacterJoint::swingAxis_)
      .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit_)
      .Field("highTwistLimit", &CharacterJoint::highTwistLimit_)
      .Field("swing1Limit", &CharacterJoint::swing1Limit_)
      .Field("swing2Limit", &CharacterJoint::swing2Limit_)
      .Field("useLimits", &CharacterJoint::useLimits_);
}

}  // namespace engine
