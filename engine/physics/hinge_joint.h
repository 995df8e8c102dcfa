#pragma once

#include "engine/physics/joint.h"

namespace engine {

// Angles in degrees of a hinge's rotation, relative to where it started.
struct JointLimits {
  ENGINE_TYPE(JointLimits);
  float min = 0.0f;
  float max = 0.0f;
};
ENGINE_REGISTER(JointLimits)

// Lets its body turn only about `axis` (object space) through `anchor`. With `useLimits` the
// angle stays within `limits`; the angle is positive for a turn of this body about the axis by
// the right-hand rule, relative to the connected body.
class HingeJoint : public Joint {
  ENGINE_TYPE(HingeJoint);
  JointKind kind() const override { return JointKind::Hinge; }

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    LimitsChanged();
  }
  JointLimits limits() const { return limits_; }
  void SetLimits(JointLimits limits) {
    limits_ = limits;
    LimitsChanged();
  }
  // The present angle in degrees; 0 while the joint is not connected.
  float angle() const;

 private:
  bool useLimits_ = false;
  JointLimits limits_;
};
ENGINE_REGISTER(HingeJoint)

}  // namespace engine
