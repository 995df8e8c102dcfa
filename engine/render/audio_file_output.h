#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/wav_writer.h"
#include "engine/core/result.h"

namespace engine {

class Scene;

// Records what a scene's audio sources play into a 16-bit stereo WAV file: attached to the
// scene it starts the mixer and, after every frame, mixes the samples of the real time that
// frame added. The count follows the scene's clock, not the wall, so the same run writes the
// same file.
class AudioFileOutput {
 public:
  static constexpr int kSampleRate = 44100;

  // Creates the file, so a bad path fails before anything runs.
  static Result<std::unique_ptr<AudioFileOutput>> Create(const std::filesystem::path& file);
  void Attach(Scene& scene);
  // Mixes and writes up to the clock's real time.
  Status AfterFrame();
  Status Close() { return writer_->Close(); }
  int64_t framesWritten() const { return writer_->framesWritten(); }

 private:
  explicit AudioFileOutput(std::unique_ptr<WavWriter> writer) : writer_(std::move(writer)) {}

  std::unique_ptr<WavWriter> writer_;
  Scene* scene_ = nullptr;
  std::vector<int16_t> buffer_;
};

}  // namespace engine
