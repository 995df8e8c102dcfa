#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class Scene;

// The sound card behind a window run: it starts the scene's mixer at the device's rate and,
// after every frame, mixes just enough to keep about two frames of sound queued ahead of the
// card. Mixing stays on the game's thread, so the card hears exactly what a file recording of
// the same calls would hold; SDL only plays the queue.
class AudioDevice {
 public:
  static constexpr int kSampleRate = 44100;

  // Fails (with SDL's reason) when there is no sound device; the game then plays on silent.
  static Result<std::unique_ptr<AudioDevice>> Open(Scene& scene);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // After a frame of `realSeconds`: tops up the queue.
  void AfterFrame(float realSeconds);
  const std::string& driver() const { return driver_; }

 private:
  AudioDevice(Scene& scene, uint32_t device, std::string driver);

  Scene& scene_;
  uint32_t device_;
  std::string driver_;
  std::vector<int16_t> buffer_;
};

}  // namespace engine
