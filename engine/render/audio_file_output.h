#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/wav_writer.h"
#include "engine/core/result.h"

namespace engine {

class Scene;

// Records what the scene's audio sources play into a 16-bit stereo WAV file: it starts the
// mixer and, after every frame, mixes the samples of the real time that frame added. The
// count follows the clock, not the wall, so the same run writes the same file.
class AudioFileOutput {
 public:
  static constexpr int kSampleRate = 44100;

  static Result<std::unique_ptr<AudioFileOutput>> Open(Scene& scene,
                                                       const std::filesystem::path& file);
  // Mixes and writes up to the clock's real time.
  Status AfterFrame();
  Status Close();
  int64_t framesWritten() const { return writer_->framesWritten(); }

 private:
  AudioFileOutput(Scene& scene, std::unique_ptr<WavWriter> writer);

  Scene& scene_;
  std::unique_ptr<WavWriter> writer_;
  std::vector<int16_t> buffer_;
};

}  // namespace engine
