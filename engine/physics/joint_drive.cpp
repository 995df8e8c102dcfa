/*
 * Registers the drive's five fields by name, so the type system can reach each of them.
 */
#include "engine/physics/joint_drive.h"

namespace engine {

void JointDrive::Reflect(::engine::TypeBuilder<JointDrive>& type) {
  type.Field("enabled", &JointDrive::enabled)
      .Field("targetRotation", &JointDrive::targetRotation)
      .Field("spring", &JointDrive::spring)
      .Field("damper", &JointDrive::damper)
      .Field("maxTorque", &JointDrive::maxTorque);
}

}  // namespace engine
