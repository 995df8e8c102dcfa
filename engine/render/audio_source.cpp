#include "engine/render/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/audio_clips.h"
#include "engine/render/audio_system.h"

namespace engine {

void AudioSource::OnEnable() {
  // Made here rather than at the first Play, which may come from inside another system's walk.
  scene().GetSystem<AudioClips>();
  scene().GetSystem<AudioSystem>().Add(*this);
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() {
  if (auto* system = scene().FindSystem<AudioSystem>()) system->Remove(*this);
  Stop();
}

bool AudioSource::CanPlay(const std::string& clip, const char* call) {
  if (clip.empty()) return false;
  if (!isActiveAndEnabled()) {
    LogWarning(std::string("AudioSource.") + call + " on \"" + gameObject().name() +
               "\": the source is disabled or its object inactive; \"" + clip + "\" is not played");
    return false;
  }
  return true;
}

float AudioSource::ClipLength(const std::string& clip) {
  const AudioClips* clips = scene().FindSystem<AudioClips>();
  return clips ? clips->Length(clip) : AudioClips::kDefaultLength;
}

void AudioSource::Record(const std::string& clip, float volume, bool oneShot) {
  history_.push_back({clip, volume, pitch_, oneShot, clock().unscaledTime()});
  if (history_.size() > kHistoryLength) history_.pop_front();
  ++playCount_;
}

void AudioSource::Play() {
  if (!CanPlay(clip_, "Play")) return;
  playing_ = true;
  time_ = 0.0f;
  length_ = ClipLength(clip_);
  Record(clip_, volume_, false);
}

void AudioSource::PlayOneShot(std::string clip, float volumeScale) {
  if (!CanPlay(clip, "PlayOneShot")) return;
  oneShots_.push_back(ClipLength(clip));
  Record(clip, volume_ * volumeScale, true);
}

void AudioSource::Stop() {
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Advance(float realSeconds) {
  const float played = std::max(realSeconds, 0.0f) * std::fabs(pitch_);
  if (playing_) {
    time_ += played;
    if (time_ >= length_) {
      if (loop_) {
        time_ = std::fmod(time_, length_);
      } else {
        playing_ = false;
        time_ = 0.0f;
      }
    }
  }
  for (float& left : oneShots_)
    left -= played;
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [](float left) { return left <= 0.0f; }),
      oneShots_.end());
}

}  // namespace engine
