#pragma once

#include "engine/core/scene_system.h"

namespace engine {

class Scene;

// Measures the frame rate over short windows of real time: frames counted until at least
// `window` seconds have passed, divided by the time they took. The last finished window's rate
// stays until the next one finishes. The maximum frame rate is the top of the on-screen
// counter's scale (the rate it shows as full); the game sets it to its frame-rate cap.
class FrameRateCounter : public SceneSystem {
 public:
  static constexpr float kDefaultWindow = 0.5f;
  static constexpr int kDefaultMaximumFrameRate = 60;

  explicit FrameRateCounter(Scene& scene) : scene_(scene) {}
  void OnEndOfFrame() override;

  // 0 until the first window has finished.
  float framesPerSecond() const { return framesPerSecond_; }
  bool hasMeasurement() const { return measured_; }
  float window() const { return window_; }
  void SetWindow(float seconds) { window_ = seconds > 0.0f ? seconds : kDefaultWindow; }
  int maximumFrameRate() const { return maximumFrameRate_; }
  void SetMaximumFrameRate(int rate) { maximumFrameRate_ = rate; }

 private:
  Scene& scene_;
  float window_ = kDefaultWindow;
  int maximumFrameRate_ = kDefaultMaximumFrameRate;
  float framesPerSecond_ = 0.0f;
  bool measured_ = false;
  int frames_ = 0;
  double elapsed_ = 0.0;
};

}  // namespace engine
