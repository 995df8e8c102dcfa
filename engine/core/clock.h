#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Waits and delays count as reached within this much of their time, so that a delay of 0.1 s
// at 0.02 s frames ends on the fifth frame despite float steps.
inline constexpr double kTimeTolerance = 1e-6;

// The application's clocks: game time, scaled by the time scale (slow motion), and real time,
// unscaled. Inside a physics step deltaTime() is the fixed step, as in every engine the game's
// code was written against. Nothing in the game reads the wall clock directly.
class Clock {
 public:
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step);  // takes effect at the next step
  // A long frame (a hitch, a breakpoint) counts as at most this much game time.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }
  int64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  // Driven by the application loop.
  void BeginFrame(float realDelta);
  // A frame under a platform overlay: real time passes, game time stands still.
  void BeginCoveredFrame(float realDelta);
  bool TakeFixedStep();  // true while the accumulated game time allows another step
  void EndFixedSteps() { inFixedStep_ = false; }

 private:
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  double accumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

// Where the real time of each frame comes from: a fixed delta for tests, bots and the headless
// runner; the wall clock for a window.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual float NextFrameDelta() = 0;
};

class FixedTimeSource : public TimeSource {
 public:
  explicit FixedTimeSource(float delta) : delta_(delta) {}
  float NextFrameDelta() override { return delta_; }

 private:
  float delta_;
};

class WallClockTimeSource : public TimeSource {
 public:
  float NextFrameDelta() override;

 private:
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

}  // namespace engine
