#pragma once

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/type_registry.h"

namespace engine {

// A motor that turns a joint's body toward a target rotation relative to the connected body
// (or the world), like a muscle: a spring pulls toward the target, a damper slows the turn
// relative to the connected body. `targetRotation` is a rotation away from the rest pose the
// joint was connected in, so the identity holds the joint at rest.
//
// Spring and damper are per unit of inertia (1/s^2 and 1/s), so one value means the same for a
// hand and a chest: a spring of 400 with a damper of 40 settles in about a quarter of a second
// whatever the bodies weigh. The drive is solved implicitly each step, so no spring is too stiff
// to be stable; `maxTorque` (newton metres) caps what it may apply. A hinge only turns about its
// axis. Changes take effect from the next physics step; the joint is not rebuilt.
struct JointDrive {
  ENGINE_TYPE(JointDrive);
  bool enabled = false;
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float spring = 0.0f;
  float damper = 0.0f;
  float maxTorque = std::numeric_limits<float>::infinity();
};
ENGINE_REGISTER(JointDrive)

}  // namespace engine
