/*
 * Steps the registered sources and owns the mixer they share. Group mutes are stored here as well
 * as in the mixer, so they may be set before or after it starts.
 */
#include "engine/render/audio_system.h"

#include "engine/core/scene.h"
#include "engine/render/audio_source.h"

namespace engine {

void AudioSystem::OnLateUpdate() {
  const float seconds = scene_.clock().unscaledDeltaTime();
  sources_.ForEach([seconds](AudioSource& source) { source.Advance(seconds); });
}

AudioMixer& AudioSystem::StartMixing(int sampleRate) {
  if (!mixer_) {
    mixer_ = std::make_unique<AudioMixer>(sampleRate);
    // Mutes go in before the sources start their voices, so a muted group is silent from the first
    // sample.
    for (int group = 0; group < kAudioGroupCount; ++group)
      mixer_->SetGroupMuted(static_cast<AudioGroup>(group), groupMuted_[group]);
    sources_.ForEach([](AudioSource& source) { source.OnMixingStarted(); });
  }
  return *mixer_;
}

void AudioSystem::SetGroupMuted(AudioGroup group, bool muted) {
  groupMuted_[static_cast<int>(group)] = muted;
  if (mixer_) mixer_->SetGroupMuted(group, muted);
}

}  // namespace engine
