/*
 * Assertion helpers for vectors and quaternions that print both values on failure.
 */
#pragma once

#include <cmath>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/string_cast.hpp>

namespace engine {

inline ::testing::AssertionResult VecNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
  // The tolerance bounds the length of the difference, not each component. A NaN makes the
  // comparison false, so it fails.
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not within " << tolerance
                                       << " of " << glm::to_string(expected);
}

// Two quaternions name the same rotation when they are equal up to sign.
inline ::testing::AssertionResult SameRotation(glm::quat actual, glm::quat expected,
                                               float tolerance = 1e-5f) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so the
  // default tolerance of 1e-5 accepts about half a degree.
  if (std::abs(glm::dot(actual, expected)) >= 1.0f - tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << glm::to_string(actual) << " is not the rotation " << glm::to_string(expected);
}

}  // namespace engine
