/*
 * Keeps real and game time apart and pays game time out in fixed steps: BeginFrame fills the
 * accumulator, then TakeFixedStep is called until it returns false.
 */
#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::SetFixedDeltaTime(float step) {
  if (step > 0.0f) fixedDeltaTime_ = step;
}

void Clock::BeginFrame(float realDelta) {
  realDelta = std::max(realDelta, 0.0f);
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // Capped before scaling: with a maximum of 0.1 and a scale of 0.5, a 2 second hitch adds 0.05 to
  // game time and 2 to unscaled time.
  deltaTime_ = std::min(realDelta, maximumDeltaTime_) * timeScale_;
  time_ += deltaTime_;
  accumulator_ += deltaTime_;
}

void Clock::BeginCoveredFrame(float realDelta) {
  realDelta = std::max(realDelta, 0.0f);
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  unscaledTime_ += realDelta;
  // The accumulator is left alone, so its remainder carries over to the next normal frame.
  deltaTime_ = 0.0f;
}

bool Clock::TakeFixedStep() {
  // The small tolerance keeps a frame of exactly one step from losing it to rounding.
  if (accumulator_ + 1e-7 < fixedDeltaTime_) {
    inFixedStep_ = false;
    return false;
  }
  accumulator_ -= fixedDeltaTime_;
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  fixedTime_ += fixedDeltaTime_;
  inFixedStep_ = true;
  return true;
}

float WallClockTimeSource::NextFrameDelta() {
  auto now = std::chrono::steady_clock::now();
  // With no earlier call to measure from, the first frame has zero length.
  if (!started_) {
    started_ = true;
    last_ = now;
    return 0.0f;
  }
  float delta = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return delta;
}

}  // namespace engine
