#pragma once

#include <chrono>

namespace engine {

// Holds frames to a target rate by sleeping until each frame's due time. A frame that comes
// late starts a new schedule instead of rushing the next ones to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Sleeps until the next frame is due at `framesPerSecond`; returns at once for 0 or less.
  void Wait(int framesPerSecond);

 private:
  Clock::time_point nextDue_{};
  int rate_ = 0;
};

}  // namespace engine
