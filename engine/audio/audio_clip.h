#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A decoded sound: interleaved samples in -1..1, one or two channels.
struct AudioClip {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;

  int64_t frames() const {
    return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
  }
  double seconds() const {
    return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
  }
};

}  // namespace engine
