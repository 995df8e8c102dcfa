#include "engine/render/audio_file_output.h"

#include <cmath>

#include "engine/core/scene.h"
#include "engine/render/audio_system.h"

namespace engine {

AudioFileOutput::AudioFileOutput(Scene& scene, std::unique_ptr<WavWriter> writer)
    : scene_(scene), writer_(std::move(writer)) {}

Result<std::unique_ptr<AudioFileOutput>> AudioFileOutput::Open(Scene& scene,
                                                               const std::filesystem::path& file) {
  using Opened = Result<std::unique_ptr<AudioFileOutput>>;
  Result<std::unique_ptr<WavWriter>> writer =
      WavWriter::Create(file, kSampleRate, AudioMixer::kChannels);
  if (!writer) return Opened::Failure(writer.error());
  scene.GetSystem<AudioSystem>().StartMixing(kSampleRate);
  return std::unique_ptr<AudioFileOutput>(
      new AudioFileOutput(scene, std::move(writer).value()));
}

Status AudioFileOutput::AfterFrame() {
  AudioMixer& mixer = *scene_.GetSystem<AudioSystem>().mixer();
  const auto due = static_cast<int64_t>(std::floor(scene_.clock().unscaledTime() * kSampleRate));
  const int64_t frames = due - writer_->framesWritten();
  if (frames <= 0) return {};
  buffer_.resize(static_cast<size_t>(frames) * AudioMixer::kChannels);
  mixer.Mix(buffer_.data(), static_cast<int>(frames));
  return writer_->Write(buffer_.data(), frames);
}

Status AudioFileOutput::Close() { return writer_->Close(); }

}  // namespace engine
