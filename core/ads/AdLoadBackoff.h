#pragma once

#include <algorithm>

namespace BaseCore::Ads {

// Seconds to wait before loading again after `retryAttempt` failed loads in a row: 2, 4, 8,
// 16, 32, then 64 for every further failure. Doubling keeps a network without fill from being
// asked every frame; the cap keeps a long outage from delaying ads for good once fill returns.
inline float AdLoadBackoff(int retryAttempt) {
  const int exponent = std::clamp(retryAttempt, 0, 6);
  return static_cast<float>(1 << exponent);
}

}  // namespace BaseCore::Ads
