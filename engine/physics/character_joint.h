#pragma once

#include "engine/physics/joint.h"

namespace engine {

// A ball joint with limits, for ragdoll limbs: the body twists about `axis` between
// `lowTwistLimit` and `highTwistLimit`, and swings up to `swing1Limit` about `swingAxis` and up
// to `swing2Limit` about the axis perpendicular to both (all object space, degrees). With
// `useLimits` off it turns freely about its anchor. Changing limits keeps the connection.
class CharacterJoint : public Joint {
  ENGINE_TYPE(CharacterJoint);
  JointKind kind() const override { return JointKind::Character; }

  glm::vec3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(glm::vec3 axis) {
    swingAxis_ = axis;
    Changed();
  }
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  void SetTwistLimits(float low, float high) {
    lowTwistLimit_ = low;
    highTwistLimit_ = high;
    LimitsChanged();
  }
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetSwingLimits(float swing1, float swing2) {
    swing1Limit_ = swing1;
    swing2Limit_ = swing2;
    LimitsChanged();
  }
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool useLimits) {
    useLimits_ = useLimits;
    LimitsChanged();
  }

 private:
  glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
  bool useLimits_ = true;
};
ENGINE_REGISTER(CharacterJoint)

}  // namespace engine
