#pragma once

#include <cmath>

#include "engine/core/scene_system.h"

namespace engine {

// Pixels along each edge of the screen that a notch, rounded corners or a home bar may hide:
// buttons and counters belong inside them, backgrounds may run under them.
struct SafeInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const SafeInsets&) const = default;
};

// The screen the game is shown on and the display settings the game asks for. The front end
// sets the size and honours the rest (frame-rate cap, vsync, keeping the display awake).
class Screen : public SceneSystem {
 public:
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;

  explicit Screen(Scene&) {}

  int width() const { return width_; }
  int height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  // Screen pixels per logical pixel: a CSS pixel in the browser, a window point on a dense
  // desktop display, 1 where the two are the same. Pointer travel divided by it measures the
  // finger alike on every screen, whatever density the drawing buffer has.
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  void SetPixelsPerPoint(float ratio) {
    pixelsPerPoint_ = std::isfinite(ratio) && ratio > 0.0f ? ratio : 1.0f;
  }
  // The front end sets them with the size; none on a desktop window.
  const SafeInsets& safeInsets() const { return safeInsets_; }
  void SetSafeInsets(const SafeInsets& insets) { safeInsets_ = insets; }

  int sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
  // Frames per second the game wants at most; 0 or less means no cap.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int rate) { targetFrameRate_ = rate; }
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }
  // Bytes of system memory of the device, in megabytes.
  int systemMemoryMegabytes() const { return systemMemoryMegabytes_; }
  void SetSystemMemoryMegabytes(int megabytes) { systemMemoryMegabytes_ = megabytes; }

 private:
  int width_ = 540;
  int height_ = 960;
  float pixelsPerPoint_ = 1.0f;
  SafeInsets safeInsets_;
  int sleepTimeout_ = kSystemSleepSetting;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
  int systemMemoryMegabytes_ = 4096;
};

}  // namespace engine
