#include "engine/math/rotation.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float kParallelEpsilon = 1e-6f;

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // Adding 360 to a tiny negative angle rounds to exactly 360, which is outside the range.
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

glm::quat FromToRotation(glm::vec3 from, glm::vec3 to) {
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  if (fromLength <= 0.0f || toLength <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  from /= fromLength;
  to /= toLength;

  const float cosine = glm::dot(from, to);
  if (cosine < -1.0f + kParallelEpsilon) {
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
    if (glm::dot(axis, axis) < kParallelEpsilon)
      axis = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  // Half-angle form: (1 + cos, sin * axis) normalised is the rotation by the full angle.
  const glm::vec3 axis = glm::cross(from, to);
  return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  const float forwardLength = glm::length(forward);
  if (forwardLength <= 0.0f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  forward /= forwardLength;

  glm::vec3 right = glm::cross(up, forward);
  const float rightLength = glm::length(right);
  if (rightLength < kParallelEpsilon) return FromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), forward);
  right /= rightLength;
  const glm::vec3 trueUp = glm::cross(forward, right);
  return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

glm::quat FromEulerDegrees(glm::vec3 degrees) {
  const glm::vec3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, glm::vec3(0.0f, 1.0f, 0.0f)) *
         glm::angleAxis(radians.x, glm::vec3(1.0f, 0.0f, 0.0f)) *
         glm::angleAxis(radians.z, glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec3 ToEulerDegrees(glm::quat rotation) {
  // With M = Ry * Rx * Rz: row 1 is (cos x sin z, cos x cos z, -sin x) and column 2 is
  // (cos x sin y, -sin x, cos x cos y). glm indexes matrices as m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  const float sinPitch = -m[2][1];
  const float cosPitch = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
  // atan2 keeps the pitch precise near straight up or down, where asin would not be.
  const float pitch = std::atan2(sinPitch, cosPitch);
  float yaw;
  float roll;
  if (cosPitch > 1e-6f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {
    // Straight up or down yaw and roll turn about the same axis; keep it all in the yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return glm::vec3(WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)),
                   WrapDegrees(glm::degrees(roll)));
}

}  // namespace engine
