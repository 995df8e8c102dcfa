/*
 * Stamps each played pattern with both times and the frame number, dropping the oldest entry once
 * past the limit.
 */
#include "engine/services/haptics.h"

#include "engine/core/scene.h"

namespace engine {

void Haptics::Play(HapticPattern pattern) {
  if (pattern == HapticPattern::None) return;
  const Clock& clock = scene_.clock();
  played_.push_back({pattern, clock.time(), clock.unscaledTime(), clock.frameCount()});
  if (played_.size() > kRecordLimit) played_.pop_front();
  ++playCount_;
}

}  // namespace engine
