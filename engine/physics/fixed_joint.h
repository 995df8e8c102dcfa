#pragma once

#include "engine/physics/joint.h"

namespace engine {

// Holds its body in place relative to the connected body (or the world).
class FixedJoint : public Joint {
  ENGINE_TYPE(FixedJoint);
  JointKind kind() const override { return JointKind::Fixed; }
};
ENGINE_REGISTER(FixedJoint)

}  // namespace engine
