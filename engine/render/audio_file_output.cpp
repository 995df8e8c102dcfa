/*
 * Pulls audio from the scene's mixer in step with the scene clock and passes it to a WAV writer.
 * Attach has to come first: it starts the mixer that AfterFrame uses, and until then AfterFrame
 * does nothing.
 */
#include "engine/render/audio_file_output.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/audio_system.h"

namespace engine {

Result<std::unique_ptr<AudioFileOutput>> AudioFileOutput::Create(
    const std::filesystem::path& file) {
  using Created = Result<std::unique_ptr<AudioFileOutput>>;
  Result<std::unique_ptr<WavWriter>> writer =
      WavWriter::Create(file, kSampleRate, AudioMixer::kChannels);
  if (!writer) return Created::Failure(writer.error());
  return std::unique_ptr<AudioFileOutput>(new AudioFileOutput(std::move(writer).value()));
}

void AudioFileOutput::Attach(Scene& scene) {
  scene_ = &scene;
  scene.GetSystem<AudioSystem>().StartMixing(kSampleRate);
}

Status AudioFileOutput::AfterFrame() {
  if (!scene_) return {};
  AudioMixer& mixer = *scene_->GetSystem<AudioSystem>().mixer();
  // Comparing totals keeps rounding from piling up: at 0.5 s 22050 frames are due, so with 21315
  // written this call mixes 735.
  const auto due = static_cast<int64_t>(std::floor(scene_->clock().unscaledTime() * kSampleRate));
  const int64_t frames = due - writer_->framesWritten();
  if (frames <= 0) return {};
  buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
  mixer.Mix(buffer_.data(), static_cast<int>(frames));
  return writer_->Write(buffer_.data(), frames);
}

}  // namespace engine
