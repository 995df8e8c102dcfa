#include "engine/services/frame_rate_counter.h"

#include "engine/core/scene.h"

namespace engine {

void FrameRateCounter::OnEndOfFrame() {
  ++frames_;
  elapsed_ += scene_.clock().unscaledDeltaTime();
  // Frame times add up in floats, so a window of exact frames may fall a hair short.
  if (elapsed_ + 1e-6 < window_ || elapsed_ <= 0.0) return;
  framesPerSecond_ = static_cast<float>(frames_ / elapsed_);
  measured_ = true;
  frames_ = 0;
  elapsed_ = 0.0;
}

}  // namespace engine
