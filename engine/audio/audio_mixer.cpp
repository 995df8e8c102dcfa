/*
 * Sums the playing voices into stereo blocks whenever a caller asks for samples. Play appends a
 * voice, while the setters, Stop and the group switches only record what is wanted; the next Mix
 * turns that into gain ramps, resamples each voice into the block, drops the ended ones and limits
 * the sum. Voices stay in the order they were started, which the choice of the oldest effect
 * relies on. Nothing locks, so calls must not overlap.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/spatial_audio.h"

namespace engine {
namespace {

// The limiter lets go of a loud moment over this long.
constexpr float kLimiterReleaseSeconds = 0.25f;

int16_t ToPcm16(float sample) {
  const long value = std::lrint(sample * 32768.0f);
  return static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
}

}  // namespace

// The release is the gain regained per frame: at 48000 Hz it is 1/12000, so a gain of 0.5 is back
// at 1 after 6000 frames.
AudioMixer::AudioMixer(int sampleRate)
    : sampleRate_(sampleRate), limiterRelease_(1.0f / (kLimiterReleaseSeconds * sampleRate)) {
  voices_.reserve(kMaxVoices);
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  if (voice == 0) return nullptr;
  for (Voice& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  return const_cast<AudioMixer*>(this)->Find(voice);
}

std::array<float, AudioMixer::kChannels> AudioMixer::TargetGains(const Voice& voice) const {
  if (voice.stopping || groupMuted(voice.settings.group)) return {0.0f, 0.0f};
  const float gain = std::max(voice.settings.gain, 0.0f);
  const StereoGains sides = EqualPowerPan(voice.settings.pan);
  return {gain * sides.left, gain * sides.right};
}

void AudioMixer::Retarget(Voice& voice) {
  const std::array<float, kChannels> target = TargetGains(voice);
  for (int side = 0; side < kChannels; ++side) {
    // An unchanged target keeps its step. Working it out again from the gain left to cover would
    // shrink it at every Mix and stretch the ramp past kRampFrames.
    if (target[side] == voice.rampTarget[side]) continue;
    voice.rampTarget[side] = target[side];
    voice.rampStep[side] = (target[side] - voice.gain[side]) / kRampFrames;
  }
}

VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (!clip || clip->frames() == 0) return 0;
  if (static_cast<int>(voices_.size()) >= kMaxVoices) {
    auto oldestEffect = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) {
      return v.settings.group == AudioGroup::Effects;
    });
    if (oldestEffect == voices_.end()) return 0;
    voices_.erase(oldestEffect);
  }
  Voice voice;
  voice.id = nextId_++;
  voice.clip = std::move(clip);
  voice.settings = settings;
  // Rounded to a whole frame so that playback at a step of 1 interpolates nothing, and clamped so
  // that a start past the end plays the last frame.
  voice.position = std::clamp(std::round(settings.start * voice.clip->sampleRate), 0.0,
                              static_cast<double>(voice.clip->frames() - 1));
  voice.gain = TargetGains(voice);
  voice.rampTarget = voice.gain;
  voices_.push_back(std::move(voice));
  return voices_.back().id;
}

void AudioMixer::SetGain(VoiceId voice, float gain) {
  if (Voice* v = Find(voice)) v->settings.gain = gain;
}

void AudioMixer::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = Find(voice)) v->settings.pitch = pitch;
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
  if (Voice* v = Find(voice)) v->settings.loop = loop;
}

void AudioMixer::SetPan(VoiceId voice, float pan) {
  if (Voice* v = Find(voice)) v->settings.pan = std::clamp(pan, -1.0f, 1.0f);
}

void AudioMixer::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->stopping = true;
}

// False as soon as Stop is called, though the fade is still to be mixed and the voice still counts
// towards kMaxVoices.
bool AudioMixer::IsPlaying(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && !v->stopping;
}

void AudioMixer::SetGroupMuted(AudioGroup group, bool muted) {
  groupMuted_[static_cast<int>(group)] = muted;
}

bool AudioMixer::MixVoice(Voice& voice, float* out, int frames) {
  Retarget(voice);
  const AudioClip& clip = *voice.clip;
  const int64_t length = clip.frames();
  const float* samples = clip.samples.data();
  const bool stereo = clip.channels == 2;
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 in a 44100 Hz mix moves by 0.5. A
  // negative pitch plays forwards at its magnitude.
  const double step =
      std::fabs(static_cast<double>(voice.settings.pitch)) * clip.sampleRate / sampleRate_;
  const bool loop = voice.settings.loop;
  for (int i = 0; i < frames; ++i) {
    for (int side = 0; side < kChannels; ++side) {
      float& step = voice.rampStep[side];
      if (step == 0.0f) continue;
      float& gain = voice.gain[side];
      gain += step;
      if (step > 0.0f ? gain >= voice.rampTarget[side] : gain <= voice.rampTarget[side]) {
        // Landing exactly on the target removes rounding error, so a fade-out reaches the zero
        // tested below.
        gain = voice.rampTarget[side];
        step = 0.0f;
      }
    }
    // A muted voice is silent too but not stopping, so it runs on and is heard further along once
    // unmuted.
    if (voice.stopping && voice.gain[0] <= 0.0f && voice.gain[1] <= 0.0f) return false;

    const int64_t at = static_cast<int64_t>(voice.position);
    const float fraction = static_cast<float>(voice.position - static_cast<double>(at));
    // After the last frame a loop blends into its first; otherwise the blend is towards silence.
    const int64_t next = at + 1 < length ? at + 1 : (loop ? 0 : -1);
    float left;
    float right;
    if (stereo) {
      const float a0 = samples[2 * at];
      const float a1 = samples[2 * at + 1];
      const float b0 = next >= 0 ? samples[2 * next] : 0.0f;
      const float b1 = next >= 0 ? samples[2 * next + 1] : 0.0f;
      left = a0 + (b0 - a0) * fraction;
      right = a1 + (b1 - a1) * fraction;
    } else {
      const float a = samples[at];
      const float b = next >= 0 ? samples[next] : 0.0f;
      left = right = a + (b - a) * fraction;
    }
    out[2 * i] += left * voice.gain[0];
    out[2 * i + 1] += right * voice.gain[1];

    voice.position += step;
    if (voice.position >= static_cast<double>(length)) {
      if (!loop) return false;
      // Keeps the overshoot so loops stay in time: in a clip of 100 frames, 101.5 wraps to 1.5. It
      // also covers a step longer than the clip.
      voice.position = std::fmod(voice.position, static_cast<double>(length));
    }
  }
  return true;
}

// One gain for both sides keeps the stereo balance. It drops at once, so a peak of 1.782 sets it
// to 0.5, then climbs frame by frame, and it carries over between blocks.
void AudioMixer::Limit(float* out, int frames) {
  for (int i = 0; i < frames; ++i) {
    const float peak = std::max(std::fabs(out[2 * i]), std::fabs(out[2 * i + 1]));
    if (peak * limiterGain_ > kLimiterCeiling) limiterGain_ = kLimiterCeiling / peak;
    if (limiterGain_ != 1.0f) {
      out[2 * i] *= limiterGain_;
      out[2 * i + 1] *= limiterGain_;
      limiterGain_ = std::min(1.0f, limiterGain_ + limiterRelease_);
    }
  }
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (Voice& voice : voices_)
    voice.ended = !MixVoice(voice, out, frames);
  std::erase_if(voices_, [](const Voice& voice) { return voice.ended; });
  Limit(out, frames);
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * kChannels);
  Mix(scratch_.data(), frames);
  for (size_t i = 0; i < scratch_.size(); ++i)
    out[i] = ToPcm16(scratch_[i]);
}

}  // namespace engine
