/*
 * Drives the scene's sources once a frame and owns the mixer they play through. Until StartMixing
 * creates it, sources only keep time, while play counts and group mutes are already gathered here.
 * Detached voices have no source left to update them, so this system does it after the sources
 * have advanced.
 */
#include "engine/render/audio_system.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"

namespace engine {

void AudioSystem::OnLateUpdate() {
  const float seconds = scene_.clock().unscaledDeltaTime();
  sources_.ForEach([seconds](AudioSource& source) { source.Advance(seconds); });
  UpdateDetached();
}

std::optional<AudioListener> AudioSystem::Listener() const {
  const Camera* camera = Camera::Main(scene_);
  if (!camera) return std::nullopt;
  const Transform& view = camera->transform();
  return AudioListener{view.position(), view.right()};
}

void AudioSystem::Record(const AudioPlay& play) {
  auto [at, added] = playCounts_.try_emplace(play.clip, 0);
  ++at->second;
}

int AudioSystem::PlayCount(std::string_view clip) const {
  auto at = playCounts_.find(clip);
  return at == playCounts_.end() ? 0 : at->second;
}

void AudioSystem::UpdateDetached() {
  if (!mixer_) {
    detached_.clear();
    return;
  }
  std::erase_if(detached_,
                [this](const DetachedVoice& voice) { return !mixer_->IsPlaying(voice.voice); });
  if (detached_.empty()) return;
  const std::optional<AudioListener> listener = Listener();
  for (const DetachedVoice& voice : detached_) {
    // Without distances or a listener the voice keeps the gain and pan it last had.
    if (!voice.distances || !listener) continue;
    const SpatialMix mix =
        MixAt(*listener, voice.position, (*voice.distances)[0], (*voice.distances)[1]);
    mixer_->SetGain(voice.voice, voice.volume * mix.attenuation);
    mixer_->SetPan(voice.voice, mix.pan);
  }
}

AudioMixer& AudioSystem::StartMixing(int sampleRate) {
  if (!mixer_) {
    mixer_ = std::make_unique<AudioMixer>(sampleRate);
    // Mutes chosen before the mixer existed are applied before sources start voices, so a muted
    // group is not heard even briefly.
    for (int group = 0; group < kAudioGroupCount; ++group)
      mixer_->SetGroupMuted(static_cast<AudioGroup>(group), groupMuted_[group]);
    sources_.ForEach([](AudioSource& source) { source.OnMixingStarted(); });
  }
  return *mixer_;
}

void AudioSystem::SetGroupMuted(AudioGroup group, bool muted) {
  // Remembered even without a mixer, for StartMixing to apply.
  groupMuted_[static_cast<int>(group)] = muted;
  if (mixer_) mixer_->SetGroupMuted(group, muted);
}

}  // namespace engine
