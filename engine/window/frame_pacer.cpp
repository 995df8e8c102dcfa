/*
 * Keeps a due time that advances by whole periods, so small delays in waking do not add up.
 */
#include "engine/window/frame_pacer.h"

#include <thread>

namespace engine {

void FramePacer::Wait(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    rate_ = 0;
    return;
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(1.0 / framesPerSecond));
  const Clock::time_point now = Clock::now();
  // At 50 frames per second, a call up to 20 ms late keeps the schedule; a later one restarts it.
  if (rate_ != framesPerSecond || nextDue_ == Clock::time_point{} || now > nextDue_ + period) {
    rate_ = framesPerSecond;
    nextDue_ = now + period;
    return;
  }
  std::this_thread::sleep_until(nextDue_);
  nextDue_ += period;
}

}  // namespace engine
