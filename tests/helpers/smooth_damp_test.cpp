/*
 * Checks the smoothing step and the angle difference by direct calls. The velocity variable is
 * handed back unchanged from one step to the next, since SmoothDamp keeps its motion there.
 */
#include <gtest/gtest.h>

#include "helpers/SmoothDamp.h"

namespace EngineHelpers {
namespace {

TEST(SmoothDampTest, ArrivesWithinAFewSmoothTimesWithoutOvershootingAndKeepsItsSpeedLimit) {
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  for (int frame = 0; frame < 60; ++frame) {
    // Sixty steps make one second, ten times the smoothing time of 0.1.
    value = SmoothDamp(value, 100.0f, velocity, 0.1f, 10000.0f, 1.0f / 60);
    EXPECT_LE(value, 100.0f);
    EXPECT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 100.0f, 0.01f);

  glm::vec2 point(0.0f);
  glm::vec2 pointVelocity(0.0f);
  for (int frame = 0; frame < 10; ++frame) {
    const glm::vec2 before = point;
    // The limit allows 600 * 0.1 = 60 units a step. Ten steps cover at most 600 of the 3000, so
    // the target stays far off throughout.
    point = SmoothDamp(point, glm::vec2(3000.0f, 0.0f), pointVelocity, 0.5f, 600.0f, 0.1f);
    EXPECT_LE(glm::length(point - before), 60.0f + 1e-3f);
  }
  // A zero step leaves the value where it is.
  EXPECT_LT(
      glm::length(SmoothDamp(point, glm::vec2(0.0f), pointVelocity, 0.1f, 10.0f, 0.0f) - point),
      1e-3f);
}

TEST(SmoothDampTest, DeltaAngleIsTheShortestSignedTurn) {
  const struct {
    // For example, 10 - 350 = -340, and a full turn added gives 20; 540 less a full turn is 180,
    // with the half turn kept positive.
    float from, to, delta;
  } cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {-170, 170, -20}, {0, 540, 180}};
  for (const auto& c : cases)
    EXPECT_NEAR(DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from;
}

}  // namespace
}  // namespace EngineHelpers
