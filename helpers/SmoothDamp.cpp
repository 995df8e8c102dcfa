/*
 * Eases a value or a 2D point towards a goal with a damped spring, and measures signed turns
 * between angles. The caller owns the velocity and must hand the same variable back on each call,
 * since no other state survives between steps.
 */
#include "helpers/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace EngineHelpers {

namespace {

// The decay of a critically damped spring over one step, as a cubic approximation of exp(-x)
// that stays stable for large steps.
float Decay(float omega, float deltaTime) {
  // With a smooth time of 0.5, omega is 4; a step of 0.25 gives x = 1 and a decay of 1 / 2.715 =
  // 0.368, close to exp(-1).
  const float x = omega * deltaTime;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // The floor keeps the division by `smoothTime` finite.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed. `maxSpeed` must not be negative, or the clamp bounds
  // would cross.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = target;
  // The spring aims at this nearer target, while `goal` keeps the real one for the overshoot test.
  target = current - change;
  // From 0 to 10 at rest, with omega 4, a step of 0.25 and no limit reached, temp is -10, the
  // velocity becomes 14.7 and the output 2.63.
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((goal - current > 0.0f) == (output > goal)) {
    output = goal;
    // The zero-step guard avoids dividing by zero; otherwise the quotient is 0, because output now
    // equals goal.
    velocity = deltaTime > 0.0f ? (output - goal) / deltaTime : 0.0f;
  }
  return output;
}

glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float decay = Decay(omega, deltaTime);
  const float maxChange = maxSpeed * smoothTime;
  glm::vec2 change = current - target;
  const float length = glm::length(change);
  // Scales both axes together, so the limit shortens the path without bending it.
  if (length > maxChange) change *= maxChange / length;
  const glm::vec2 goal = target;
  target = current - change;
  const glm::vec2 temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  glm::vec2 output = target + (change + temp) * decay;
  // Arrived past the goal: stop on it.
  if (glm::dot(goal - current, output - goal) > 0.0f) {
    output = goal;
    velocity = glm::vec2(0.0f);
  }
  return output;
}

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the difference, hence the shift into 0..360 first. From 350 to 10:
  // -340, then 20. From 10 to 350: 340, then -20. A half turn always comes out as +180.
  float delta = std::fmod(target - current, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

}  // namespace EngineHelpers
