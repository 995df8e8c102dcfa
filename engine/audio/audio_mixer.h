#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_group.h"

namespace engine {

// A voice of the mixer; 0 is none. A voice that ended is forgotten, and its id then names
// nothing: every call with it does nothing.
using VoiceId = uint64_t;

struct VoiceSettings {
  float gain = 1.0f;
  // Playback speed and pitch together: 2 plays an octave up in half the time.
  float pitch = 1.0f;
  bool loop = false;
  AudioGroup group = AudioGroup::Effects;
  // Seconds into the clip to start from.
  double start = 0.0;
  // From -1 (left) to 1 (right) by an equal-power law; 0 leaves both sides at the gain.
  float pan = 0.0f;
};

// Our software mixer: any number of voices (up to kMaxVoices) of decoded clips, each with its
// gain, pitch (linear resampling) and loop, summed into interleaved stereo at one output rate.
// It runs on the caller's thread and only when asked for samples, so the same calls give the
// same samples, whether they go to a sound card or a file.
//
// A voice starts at its gain and pan at once, so a clip played at gain 1 and pitch 1 comes out
// sample for sample. Later gain and pan changes, stops and the group switches ramp over
// kRampFrames to avoid clicks. A limiter on the sum keeps loud moments (many voices at once)
// below kLimiterCeiling, a little under full scale so no sample clips; it does nothing while
// the sum stays below the ceiling.
class AudioMixer {
 public:
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 64;
  static constexpr int kRampFrames = 128;
  // -1 dBFS.
  static constexpr float kLimiterCeiling = 0.891f;

  explicit AudioMixer(int sampleRate);

  int sampleRate() const { return sampleRate_; }

  // Starts the clip from its beginning. With every voice taken, the oldest effect gives way;
  // when all are music, nothing starts (0).
  VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
  void SetGain(VoiceId voice, float gain);
  void SetPitch(VoiceId voice, float pitch);
  void SetLoop(VoiceId voice, bool loop);
  void SetPan(VoiceId voice, float pan);
  // Fades the voice out over kRampFrames, then frees it.
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  void SetGroupMuted(AudioGroup group, bool muted);
  bool groupMuted(AudioGroup group) const { return groupMuted_[static_cast<int>(group)]; }

  // The next `frames` frames, interleaved left/right.
  void Mix(float* out, int frames);
  void Mix(int16_t* out, int frames);

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0.0;  // in the clip's frames
    // Left and right: applied now, each ramping toward its target.
    std::array<float, kChannels> gain{};
    std::array<float, kChannels> rampStep{};
    std::array<float, kChannels> rampTarget{};
    bool stopping = false;
    bool ended = false;
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  std::array<float, kChannels> TargetGains(const Voice& voice) const;
  void Retarget(Voice& voice);
  // Adds the voice into `out`; false once it has ended.
  bool MixVoice(Voice& voice, float* out, int frames);
  void Limit(float* out, int frames);

  int sampleRate_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  std::array<bool, kAudioGroupCount> groupMuted_{};
  float limiterGain_ = 1.0f;
  float limiterRelease_;
  std::vector<float> scratch_;
};

}  // namespace engine
