#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/spatial_audio.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// One sound started by an audio source, as the record of what was played.
struct AudioPlay {
  std::string clip;
  float volume = 1.0f;  // the source's volume, times the one-shot's scale
  float pitch = 1.0f;
  bool oneShot = false;
  double realTime = 0.0;  // the clock's unscaled time when it started
  // Where it was heard from when it started: 1 and 0 for a source that is not spatial.
  float attenuation = 1.0f;
  float pan = 0.0f;
};

// A sound emitter. It keeps time as a player would, ending a clip after its length (from the
// scene's AudioClips) divided by the pitch, and records what it was asked to play. Like every
// engine's audio it runs in real time: slow motion and a zero time scale do not stretch sounds.
// Once an output started the scene's mixer (AudioSystem), each play is also heard: the clip,
// its one-shots, and the source's volume, pitch, loop and mute as they change. `group` says
// which of the player's switches (sound effects, music) silences it.
//
// `clip` is the clip Play starts; PlayOneShot layers other clips on top without touching it.
// isPlaying holds while the clip or any one-shot still sounds. Stop silences all of them, and
// so does disabling the source or deactivating its object. PlayOneShotDetached leaves the
// sound where the source is and lets it play out even when the source goes (a barrel that
// blows itself up).
//
// A `spatial` source is heard from its object's position by the scene's listener, the main
// camera: panned by its direction from the camera's view and attenuated with the distance,
// fully loud up to `nearDistance`, then by near / distance down to near / far at
// `farDistance` and beyond. A file with a near distance that is not above zero or a far one
// below the near is refused at load.
class AudioSource : public Component {
  ENGINE_TYPE(AudioSource);

  // The most recent plays kept in playHistory(); playCount() counts all of them.
  static constexpr size_t kHistoryLength = 64;

  // Starts `clip` from its beginning, restarting it if it plays. A source without a clip, or on
  // an inactive object, plays nothing (the latter with a warning).
  void Play();
  // `pitchScale` multiplies the source's pitch for this one-shot only.
  void PlayOneShot(std::string clip, float volumeScale = 1.0f, float pitchScale = 1.0f);
  void PlayOneShotDetached(std::string clip, float volumeScale = 1.0f, float pitchScale = 1.0f);
  void Stop();
  bool isPlaying() const { return playing_ || !oneShots_.empty(); }
  // Seconds into `clip`.
  float time() const { return time_; }

  const std::string& clip() const { return clip_.name; }
  void SetClip(std::string clip) { clip_.name = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume) { volume_ = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume; }
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  AudioGroup group() const { return group_; }
  void SetGroup(AudioGroup group) { group_ = group; }
  bool spatial() const { return spatial_; }
  void SetSpatial(bool spatial) { spatial_ = spatial; }
  float nearDistance() const { return nearDistance_; }
  float farDistance() const { return farDistance_; }
  // Distances as a file may give them: a near one of zero or less, or a far one below it, is
  // refused with an error and the source keeps its distances.
  void SetDistances(float nearDistance, float farDistance);

  const std::deque<AudioPlay>& playHistory() const { return history_; }
  int playCount() const { return playCount_; }
  void ClearPlayHistory() {
    history_.clear();
    playCount_ = 0;
  }

  // One step of `realSeconds`; the AudioSystem calls it each frame.
  void Advance(float realSeconds);
  // The mixer has just started: the clip playing now is heard from its current time.
  void OnMixingStarted();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    float left;  // clip seconds still to play
    float volumeScale;
    float pitchScale;
    VoiceId voice;
  };

  void CheckDistances(LoadContext& context) const;
  void RefreshMix();

  bool CanPlay(const std::string& clip, const char* call);
  float ClipLength(const std::string& clip);
  void Record(const std::string& clip, float volume, float pitch, bool oneShot);
  // The voice of the clip in the scene's mixer; 0 while nothing is heard.
  VoiceId StartVoice(const std::string& clip, float volumeScale, float pitchScale, bool loop,
                     float from = 0.0f);
  float Gain(float volumeScale) const {
    return mute_ ? 0.0f : volume_ * volumeScale * mix_.attenuation;
  }
  void UpdateVoices();
  void StopVoices();
  AudioMixer* Mixer();

  AudioClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  AudioGroup group_ = AudioGroup::Effects;
  bool spatial_ = false;
  float nearDistance_ = 1.0f;
  float farDistance_ = 50.0f;

  // How the listener hears the source now: gain 1 and centred when it is not spatial or
  // there is no listener.
  SpatialMix mix_;
  bool playing_ = false;
  VoiceId voice_ = 0;
  float time_ = 0.0f;
  float length_ = 0.0f;
  std::vector<OneShot> oneShots_;
  std::deque<AudioPlay> history_;
  int playCount_ = 0;
};
ENGINE_REGISTER(AudioSource)

}  // namespace engine
