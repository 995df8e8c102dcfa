/*
 * Keeps two accounts of every sound: the source's own clock (time_, length_ and the seconds left
 * of each one-shot) and, once the scene has a mixer, a voice id in it. The clock runs without a
 * mixer, so a silent run still starts, ends and records its clips. Starting a sound goes through
 * CanPlay, RefreshMix, StartVoice and Record, in that the last two read the mix_ that RefreshMix
 * sets. Advance then moves the clock each frame and hands the current settings to the voices.
 */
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

// An empty name is refused silently, as a source without a clip is ordinary; a disabled source
// logs a warning naming `call`, the method that was asked.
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
  AudioClips* clips = scene().FindSystem<AudioClips>();
  return clips ? clips->Length(clip) : AudioClips::kDefaultLength;
}

// Copies attenuation and pan from mix_, so callers run RefreshMix first. The volume passed in
// ignores mute and distance. After the 65th play the history holds the latest 64 while playCount_
// stands at 65.
void AudioSource::Record(const std::string& clip, float volume, float pitch, bool oneShot) {
  const AudioPlay play{clip,    volume, pitch, oneShot, clock().unscaledTime(), mix_.attenuation,
                       mix_.pan};
  if (AudioSystem* system = scene().FindSystem<AudioSystem>()) system->Record(play);
  history_.push_back(play);
  if (history_.size() > kHistoryLength) history_.pop_front();
  ++playCount_;
}

void AudioSource::SetDistances(float nearDistance, float farDistance) {
  // The comparisons are negated so that NaN, which fails every comparison, is refused as well.
  if (!(nearDistance > 0.0f) || !(farDistance >= nearDistance)) {
    LogError("AudioSource on \"" + gameObject().name() + "\": distances " +
             std::to_string(nearDistance) + " to " + std::to_string(farDistance) +
             " are refused; the near one must be above zero and the far one no nearer");
    return;
  }
  nearDistance_ = nearDistance;
  farDistance_ = farDistance;
}

// Tests both rules independently so that one load can report both: near 0 with far 50 fails the
// first, near 5 with far 2 the second, near -1 with far -2 both.
void AudioSource::CheckDistances(LoadContext& context) const {
  if (!(nearDistance_ > 0.0f)) {
    LoadContext::Scope field(context, "nearDistance");
    context.Fail("the near distance must be above zero, found " + std::to_string(nearDistance_));
  }
  if (!(farDistance_ >= nearDistance_)) {
    LoadContext::Scope field(context, "farDistance");
    context.Fail("the far distance " + std::to_string(farDistance_) +
                 " is nearer than the near distance " + std::to_string(nearDistance_));
  }
}

void AudioSource::RefreshMix() {
  // Resetting first means a source that is not spatial, or has no listener, falls back to the
  // neutral mix instead of keeping a stale one.
  mix_ = {};
  if (!spatial_) return;
  AudioSystem* system = scene().FindSystem<AudioSystem>();
  if (!system) return;
  if (const std::optional<AudioListener> listener = system->Listener())
    mix_ = MixAt(*listener, transform().position(), nearDistance_, farDistance_);
}

AudioMixer* AudioSource::Mixer() {
  AudioSystem* system = scene().FindSystem<AudioSystem>();
  return system ? system->mixer() : nullptr;
}

// Returns 0 when there is no mixer or the clip has no samples; callers store that and keep time
// regardless. The gain includes mute and mix_.attenuation, so a later unmute or move has to reach
// the voice through UpdateVoices.
VoiceId AudioSource::StartVoice(const std::string& clip, float volumeScale, float pitchScale,
                                bool loop, float from) {
  AudioMixer* mixer = Mixer();
  if (!mixer) return 0;
  std::shared_ptr<const AudioClip> samples = scene().GetSystem<AudioClips>().Samples(clip);
  if (!samples) return 0;
  return mixer->Play(std::move(samples),
                     {Gain(volumeScale), pitch_ * pitchScale, loop, group_, from, mix_.pan});
}

void AudioSource::OnMixingStarted() {
  RefreshMix();
  // Picks up the clip at time_ without counting another play. Only the main clip is given a voice
  // here; one-shots already running keep voice 0.
  if (playing_ && voice_ == 0) voice_ = StartVoice(clip_.name, 1.0f, 1.0f, loop_, time_);
}

void AudioSource::Play() {
  if (!CanPlay(clip_.name, "Play")) return;
  if (AudioMixer* mixer = Mixer()) mixer->Stop(voice_);
  // Has to come before StartVoice and Record, which both read mix_.
  RefreshMix();
  playing_ = true;
  time_ = 0.0f;
  length_ = ClipLength(clip_.name);
  voice_ = StartVoice(clip_.name, 1.0f, 1.0f, loop_);
  Record(clip_.name, volume_, pitch_, false);
}

void AudioSource::PlayOneShot(std::string clip, float volumeScale, float pitchScale) {
  if (!CanPlay(clip, "PlayOneShot")) return;
  RefreshMix();
  // The length is kept in clip seconds, without the pitch, because Advance applies the pitch as
  // time passes and so follows later changes to it.
  oneShots_.push_back({ClipLength(clip), volumeScale, pitchScale,
                       StartVoice(clip, volumeScale, pitchScale, false)});
  Record(clip, volume_ * volumeScale, pitch_ * pitchScale, true);
}

// The voice is never put in oneShots_, so Stop and OnDisable cannot reach it and isPlaying does
// not count it. Volume, mute and pitch are fixed at the start. The play is recorded before the
// mixer is looked up, so it counts even when nothing is heard.
void AudioSource::PlayOneShotDetached(std::string clip, float volumeScale, float pitchScale) {
  if (!CanPlay(clip, "PlayOneShotDetached")) return;
  RefreshMix();
  Record(clip, volume_ * volumeScale, pitch_ * pitchScale, true);
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  std::shared_ptr<const AudioClip> samples = scene().GetSystem<AudioClips>().Samples(clip);
  if (!samples) return;
  const float volume = mute_ ? 0.0f : volume_ * volumeScale;
  const VoiceId voice = mixer->Play(
      samples, {volume * mix_.attenuation, pitch_ * pitchScale, false, group_, 0.0, mix_.pan});
  if (voice == 0) return;
  AudioSystem::DetachedVoice detached;
  detached.voice = voice;
  // Stored without attenuation, because AudioSystem::UpdateDetached multiplies in a fresh one each
  // frame. With volume 0.8, scale 0.5 and attenuation 0.25 the voice starts at gain 0.1 while 0.4
  // is stored here.
  detached.volume = volume;
  detached.position = transform().position();
  if (spatial_) detached.distances = {{nearDistance_, farDistance_}};
  scene().GetSystem<AudioSystem>().AddDetached(detached);
}

void AudioSource::StopVoices() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  mixer->Stop(voice_);
  for (const OneShot& oneShot : oneShots_)
    mixer->Stop(oneShot.voice);
}

void AudioSource::Stop() {
  // Must run before the ids below are cleared, since it reads them to find the voices.
  StopVoices();
  voice_ = 0;
  playing_ = false;
  time_ = 0.0f;
  oneShots_.clear();
}

// The setters only write fields, so this is where their changes reach running voices. The group is
// not passed on: a voice keeps the one it started with.
void AudioSource::UpdateVoices() {
  AudioMixer* mixer = Mixer();
  if (!mixer) return;
  if (voice_ != 0) {
    mixer->SetGain(voice_, Gain(1.0f));
    mixer->SetPitch(voice_, pitch_);
    mixer->SetLoop(voice_, loop_);
  }
  if (voice_ != 0) mixer->SetPan(voice_, mix_.pan);
  for (const OneShot& oneShot : oneShots_) {
    mixer->SetGain(oneShot.voice, Gain(oneShot.volumeScale));
    mixer->SetPitch(oneShot.voice, pitch_ * oneShot.pitchScale);
    mixer->SetPan(oneShot.voice, mix_.pan);
  }
}

void AudioSource::Advance(float realSeconds) {
  RefreshMix();
  UpdateVoices();
  // The absolute value makes a negative pitch use up the clip like a positive one, and pitch 0
  // holds the clock still. For example, 0.1 s at pitch 1.5 plays 0.15 clip seconds, and a one-shot
  // with pitchScale 2 loses 0.3.
  const float played = std::max(realSeconds, 0.0f) * std::fabs(pitch_);
  if (playing_) {
    time_ += played;
    if (time_ >= length_) {
      if (loop_) {
        // Keeps the overshoot so loops do not drift: 2.1 s into a 2 s clip becomes 0.1 s, not 0.
        time_ = std::fmod(time_, length_);
      } else {
        playing_ = false;
        time_ = 0.0f;
        voice_ = 0;
      }
    }
  }
  for (OneShot& oneShot : oneShots_)
    oneShot.left -= played * std::fabs(oneShot.pitchScale);
  std::erase_if(oneShots_, [](const OneShot& oneShot) { return oneShot.left <= 0.0f; });
}

}  // namespace engine

namespace engine {

// Lists the settings only; playback state such as time_, the voices and the history stays out.
void AudioSource::Reflect(::engine::TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip_)
      .Field("volume", &AudioSource::volume_)
      .Field("pitch", &AudioSource::pitch_)
      .Field("loop", &AudioSource::loop_)
      .Field("mute", &AudioSource::mute_)
      .Field("playOnAwake", &AudioSource::playOnAwake_)
      .Field("group", &AudioSource::group_)
      .Field("spatial", &AudioSource::spatial_)
      .Field("nearDistance", &AudioSource::nearDistance_)
      .Field("farDistance", &AudioSource::farDistance_)
      .Check(&AudioSource::CheckDistances);
}

}  // namespace engine
