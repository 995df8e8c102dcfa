#include "engine/math/rotation.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "math_expect.h"

namespace engine {
namespace {

const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

TEST(EulerDegrees, EachAxisTurnsTheWayTheAuthoredDataMeans) {
  // Positive yaw turns forward toward right, positive pitch looks down, positive roll lifts
  // the right side.
  EXPECT_TRUE(VecNear(FromEulerDegrees({0, 90, 0}) * kForward, kRight, 1e-6f));
  EXPECT_TRUE(VecNear(FromEulerDegrees({90, 0, 0}) * kForward, -kUp, 1e-6f));
  EXPECT_TRUE(VecNear(FromEulerDegrees({0, 0, 90}) * kRight, kUp, 1e-6f));
}

TEST(EulerDegrees, RollAppliesFirstThenPitchThenYaw) {
  // Roll first lifts right to up, which yaw leaves alone; yaw first would send it backward.
  EXPECT_TRUE(VecNear(FromEulerDegrees({0, 90, 90}) * kRight, kUp, 1e-6f));
  // Pitch first points forward down, which yaw leaves alone.
  EXPECT_TRUE(VecNear(FromEulerDegrees({90, 90, 0}) * kForward, -kUp, 1e-6f));
  // Roll before pitch: up rolls to -right, which pitch leaves alone.
  EXPECT_TRUE(VecNear(FromEulerDegrees({90, 0, 90}) * kUp, -kRight, 1e-6f));
}

TEST(EulerDegrees, ToEulerGivesAnglesInZeroTo360) {
  struct Case {
    glm::vec3 in;
    glm::vec3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-30, -45, -10}, {330, 315, 350}},
      {{45, 400, 725}, {45, 40, 5}},
      {{80, 170, 190}, {80, 170, 190}},
      {{-85, 359, 1}, {275, 359, 1}},
  };
  for (const Case& c : cases) {
    const glm::vec3 out = ToEulerDegrees(FromEulerDegrees(c.in));
    EXPECT_TRUE(VecNear(out, c.out, 2e-3f)) << glm::to_string(c.in);
  }
}

TEST(EulerDegrees, ToEulerRoundTripsEveryRotation) {
  // Includes pitches past the vertical, where other angles come back, and straight up/down.
  const glm::vec3 angles[] = {{120, 30, 40},    {90, 30, 0},    {90, 30, 50},   {-90, 10, 20},
                              {270, 0, 0},      {180, 0, 0},    {89.99f, 5, 7}, {0, 180, 180},
                              {-0.0001f, 0, 0}, {33, -150, 260}};
  for (const glm::vec3& in : angles) {
    const glm::quat q = FromEulerDegrees(in);
    const glm::vec3 out = ToEulerDegrees(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(out[i], 0.0f);
      EXPECT_LT(out[i], 360.0f);
    }
    EXPECT_TRUE(SameRotation(FromEulerDegrees(out), q, 1e-6f)) << glm::to_string(in);
  }
}

TEST(LookRotation, MapsForwardAndKeepsUpOnItsSide) {
  const glm::vec3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {3, 4, 5}, {-1, -2, 0.5f}};
  const glm::vec3 ups[] = {{0, 1, 0}, {0.3f, 1, -0.2f}, {1, 0, 0}};
  for (const glm::vec3& forward : forwards) {
    for (const glm::vec3& up : ups) {
      if (glm::length(glm::cross(forward, up)) < 1e-3f) continue;
      const glm::quat q = LookRotation(forward, up);
      EXPECT_NEAR(glm::length(q), 1.0f, 1e-6f);
      EXPECT_TRUE(VecNear(q * kForward, glm::normalize(forward), 1e-5f));
      const glm::vec3 rotatedUp = q * kUp;
      // The turned up lies in the plane of forward and up, on up's side.
      EXPECT_NEAR(glm::dot(rotatedUp, glm::cross(forward, up)), 0.0f, 1e-5f);
      EXPECT_GT(glm::dot(rotatedUp, up), 0.0f);
    }
  }
  EXPECT_TRUE(SameRotation(LookRotation(kRight), FromEulerDegrees({0, 90, 0})));
  EXPECT_TRUE(SameRotation(LookRotation({0, -1, 1}), FromEulerDegrees({45, 0, 0})));
}

TEST(LookRotation, DegenerateDirections) {
  EXPECT_TRUE(SameRotation(LookRotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0)));
  // Looking along up: the same as pitching there from the identity.
  EXPECT_TRUE(SameRotation(LookRotation(kUp, kUp), FromEulerDegrees({-90, 0, 0})));
  EXPECT_TRUE(SameRotation(LookRotation(-kUp, kUp), FromEulerDegrees({90, 0, 0})));
  EXPECT_TRUE(VecNear(LookRotation({0, 0, -2}, kForward) * kForward, -kForward, 1e-6f));
}

TEST(FromToRotation, TurnsOneDirectionOntoAnother) {
  const glm::vec3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                                {{0, 0, 2}, {0, 0, 5}},
                                {{1, 2, 3}, {-1, 2, -3}},
                                {{1, 0, 0}, {-1, 0, 0}},
                                {{0, 3, 0}, {0, -1, 0}}};
  for (const auto& pair : pairs) {
    const glm::quat q = FromToRotation(pair[0], pair[1]);
    EXPECT_TRUE(VecNear(q * glm::normalize(pair[0]), glm::normalize(pair[1]), 1e-5f))
        << glm::to_string(pair[0]) << " -> " << glm::to_string(pair[1]);
  }
  EXPECT_TRUE(SameRotation(FromToRotation(glm::vec3(0.0f), kUp), glm::quat(1, 0, 0, 0)));
}

}  // namespace
}  // namespace engine
