/*
 * Plays small synthetic clips through the mixer and compares the output with values worked out
 * from the clips, without an audio device. Output is interleaved stereo, so frame i sits at 2 * i
 * on the left and 2 * i + 1 on the right. Time passes only through Mix: each call moves the voices
 * on by the frames it asks for, so the sizes and the order of the calls are part of each test.
 * Most tests compare 16-bit samples exactly, while panning uses the float output with a tolerance.
 */
#include "engine/audio/audio_mixer.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Serves as both the mixer's rate and the default rate of Ramp, so no resampling takes place
// unless a case asks for it.
constexpr int kRate = 44100;

// A mono clip of whole 16-bit steps, so every sample has an exact PCM value.
std::shared_ptr<const AudioClip> Ramp(int frames, int step = 37, int rate = kRate) {
  auto clip = std::make_shared<AudioClip>();
  clip->sampleRate = rate;
  clip->channels = 1;
  // A sawtooth from -10000 up to below 10000 in PCM units. With step 37, frame 540 holds 9980 and
  // frame 541 has wrapped to -9983. The peak is under a third of full scale, so two ramps can add
  // up without clipping.
  for (int i = 0; i < frames; ++i)
    clip->samples.push_back(static_cast<float>((i * step) % 20000 - 10000) / 32768.0f);
  return clip;
}

// Undoes the division in Ramp, rounding to the nearest step. The sample must stay below 1.0, which
// would give 32768, one more than int16_t can hold.
int16_t Pcm(float sample) {
  return static_cast<int16_t>(std::lrint(sample * 32768.0f));
}

// Also used just to let time pass, with the result dropped.
std::vector<int16_t> Mixed(AudioMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  mixer.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, AClipAtGainOneAndPitchOneComesOutSampleForSampleOnBothChannels) {
  AudioMixer mixer(kRate);
  auto clip = Ramp(1000);
  mixer.Play(clip, {});
  const std::vector<int16_t> out = Mixed(mixer, 1200);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(out[2 * i], Pcm(clip->samples[i])) << i;
    ASSERT_EQ(out[2 * i + 1], Pcm(clip->samples[i])) << i;
  }
  // The mix is 200 frames longer than the clip; the rest must be filled with silence, not with the
  // clip's start or old data.
  for (int i = 1000; i < 1200; ++i)
    ASSERT_EQ(out[2 * i], 0) << "after the end " << i;
}

TEST(AudioMixer, TwoVoicesAddAndAStereoClipKeepsItsSides) {
  AudioMixer mixer(kRate);
  auto a = Ramp(500, 11);
  auto stereo = std::make_shared<AudioClip>();
  stereo->channels = 2;
  // The sides have different slopes and signs, so swapped or merged channels would show. At frame
  // 14 and gain 0.5 the clip adds 7 on the left and takes 14 from the right.
  for (int i = 0; i < 500; ++i) {
    stereo->samples.push_back(static_cast<float>(i) / 32768.0f);
    stereo->samples.push_back(static_cast<float>(-2 * i) / 32768.0f);
  }
  mixer.Play(a, {});
  mixer.Play(stereo, {0.5f});
  const std::vector<int16_t> out = Mixed(mixer, 500);
  for (int i = 0; i < 500; i += 7) {
    EXPECT_EQ(out[2 * i], Pcm(a->samples[i] + 0.5f * stereo->samples[2 * i])) << i;
    EXPECT_EQ(out[2 * i + 1], Pcm(a->samples[i] + 0.5f * stereo->samples[2 * i + 1])) << i;
  }
}

TEST(AudioMixer, PitchChangesTheDurationAndTheClipRateIsResampled) {
  struct Case {
    const char* name;
    float pitch;
    int clipRate;
    int frames;    // of the clip
    int expected;  // output frames until it ends
  };
  // The expected length is clip frames / pitch * mixer rate / clip rate: 1000 / 2 = 500 for the
  // first case, and 1000 * 44100 / 22050 = 2000 for the last.
  const Case cases[] = {
      {"pitch 2 halves the duration", 2.0f, kRate, 1000, 500},
      {"pitch 0.5 doubles it", 0.5f, kRate, 1000, 2000},
      {"a 22050 Hz clip lasts as long at 44100 Hz", 1.0f, 22050, 1000, 2000},
  };
  for (const Case& c : cases) {
    AudioMixer mixer(kRate);
    auto clip = Ramp(c.frames, 37, c.clipRate);
    const VoiceId voice = mixer.Play(clip, {1.0f, c.pitch});
    // Stopping one frame short and then mixing a single frame pins the end exactly: the voice
    // lives through its last frame and is gone as soon as that has been mixed.
    Mixed(mixer, c.expected - 1);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << c.name;
    Mixed(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << c.name;
  }
  // At pitch 2 every second sample is heard.
  AudioMixer mixer(kRate);
  auto clip = Ramp(1000);
  mixer.Play(clip, {1.0f, 2.0f});
  const std::vector<int16_t> out = Mixed(mixer, 500);
  // At pitch 2 the read position always lands on a whole sample, so the values can be compared
  // exactly, with no interpolation involved.
  for (int i = 0; i < 500; i += 13)
    EXPECT_EQ(out[2 * i], Pcm(clip->samples[2 * i])) << i;
}

TEST(AudioMixer, ZeroGainAndAMutedGroupAreSilentAndTheVoiceKeepsItsPlace) {
  AudioMixer mixer(kRate);
  auto clip = Ramp(20000);
  const VoiceId silent = mixer.Play(clip, {0.0f});
  mixer.SetGroupMuted(AudioGroup::Music, true);
  const VoiceId music = mixer.Play(clip, {1.0f, 1.0f, true, AudioGroup::Music});
  for (int16_t sample : Mixed(mixer, 1000))
    ASSERT_EQ(sample, 0);
  EXPECT_TRUE(mixer.IsPlaying(silent));
  EXPECT_TRUE(mixer.IsPlaying(music));

  // Unmuted, the music fades in where it is now, not from its start.
  mixer.SetGroupMuted(AudioGroup::Music, false);
  // The first voice is kept at zero, so what comes out below is the music alone.
  mixer.SetGain(silent, 0.0f);
  const std::vector<int16_t> out = Mixed(mixer, 1000);
  // The clip stands at frame 1000, where its value is 37000 % 20000 - 10000 = 7000. Switching the
  // group on without a ramp would put that straight into the first sample.
  EXPECT_LT(std::abs(out[0]), 200) << "a switch ramps in, it does not jump";
  const int after = AudioMixer::kRampFrames + 10;
  // Ten frames past the ramp the gain is full again, and the index counts the 1000 frames that
  // went by while the group was muted.
  EXPECT_EQ(out[2 * after], Pcm(clip->samples[1000 + after]));
}

TEST(AudioMixer, AnEndedClipFreesItsVoiceAndALoopWraps) {
  AudioMixer mixer(kRate);
  auto clip = Ramp(300);
  const VoiceId once = mixer.Play(clip, {});
  const VoiceId looped = mixer.Play(clip, {1.0f, 1.0f, true});
  EXPECT_EQ(mixer.voiceCount(), 2);
  Mixed(mixer, 400);
  EXPECT_FALSE(mixer.IsPlaying(once));
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_EQ(mixer.voiceCount(), 1);
  // The loop's second pass repeats the first: frame 700 is clip frame 100.
  const std::vector<int16_t> out = Mixed(mixer, 400);
  EXPECT_EQ(out[2 * 300], Pcm(clip->samples[100]));

  mixer.Stop(looped);
  EXPECT_FALSE(mixer.IsPlaying(looped));
  // A stopped voice reports that it is not playing at once, but it keeps its slot while it fades
  // out. The count drops only after the ramp has been mixed.
  Mixed(mixer, AudioMixer::kRampFrames + 1);
  EXPECT_EQ(mixer.voiceCount(), 0);
  // A forgotten id names nothing.
  mixer.SetGain(once, 1.0f);
  mixer.Stop(once);
}

TEST(AudioMixer, LoudSumsAreHeldAtTheCeilingBelowFullScaleAndFullVoicesGiveWayOldestEffectFirst) {
  AudioMixer mixer(kRate);
  auto loud = std::make_shared<AudioClip>();
  loud->samples.assign(4410, 0.9f);
  mixer.Play(loud, {});
  mixer.Play(loud, {});
  // The sum is 1.8, far above full scale, from the very first frame, so the limiter has no quiet
  // stretch in which to settle.
  const std::vector<int16_t> out = Mixed(mixer, 4410);
  const int ceiling = Pcm(AudioMixer::kLimiterCeiling);
  for (int16_t sample : out) {
    ASSERT_GT(sample, ceiling - 40) << "a limited sum wraps or drops";
    ASSERT_LE(sample, ceiling) << "no sample reaches full scale";
  }

  AudioMixer full(kRate);
  auto clip = Ramp(100000);
  const VoiceId music = full.Play(clip, {1.0f, 1.0f, true, AudioGroup::Music});
  const VoiceId firstEffect = full.Play(clip, {});
  // Starts at 2 because the music and the first effect already hold two voices; the loop fills the
  // remaining slots exactly.
  for (int i = 2; i < AudioMixer::kMaxVoices; ++i)
    full.Play(clip, {});
  EXPECT_EQ(full.voiceCount(), AudioMixer::kMaxVoices);
  // One more than fits. The music is the oldest voice, but the oldest effect gives way instead,
  // and the total stays at the maximum.
  const VoiceId newest = full.Play(clip, {});
  EXPECT_NE(newest, 0u);
  EXPECT_TRUE(full.IsPlaying(music));
  EXPECT_FALSE(full.IsPlaying(firstEffect));
  EXPECT_EQ(full.voiceCount(), AudioMixer::kMaxVoices);
}

TEST(AudioMixer, PanSharesAVoiceBetweenTheSidesAtEqualPowerAndMovesWithoutAClick) {
  auto flat = std::make_shared<AudioClip>();
  flat->samples.assign(20000, 0.25f);
  struct Case {
    float pan;
    float left;
    float right;
  };
  // Pan runs from -1 to 1 and maps to an angle of (pan + 1) * pi / 4; the sides get sqrt(2) times
  // its cosine and sine. Pan 0.5 gives 0.375 pi, so 0.25 becomes about 0.135 on the left and 0.327
  // on the right. In the centre both factors are 1, and the squares always add up to 0.125.
  for (const Case& c : {Case{0.0f, 0.25f, 0.25f}, Case{-1.0f, 0.25f * std::sqrt(2.0f), 0.0f},
                        Case{1.0f, 0.0f, 0.25f * std::sqrt(2.0f)},
                        Case{0.5f, 0.25f * std::sqrt(2.0f) * std::cos(0.375f * 3.14159265f),
                             0.25f * std::sqrt(2.0f) * std::sin(0.375f * 3.14159265f)}}) {
    AudioMixer mixer(kRate);
    VoiceSettings settings;
    settings.pan = c.pan;
    mixer.Play(flat, settings);
    std::vector<float> out(200);
    mixer.Mix(out.data(), 100);
    EXPECT_NEAR(out[0], c.left, 1e-5f) << "pan " << c.pan << " starts at once";
    EXPECT_NEAR(out[1], c.right, 1e-5f) << "pan " << c.pan;
    const float power = out[100] * out[100] + out[101] * out[101];
    EXPECT_NEAR(power, 2.0f * 0.25f * 0.25f, 1e-5f) << "equal power at pan " << c.pan;
  }

  AudioMixer mixer(kRate);
  const VoiceId voice = mixer.Play(flat, {});
  std::vector<float> out(2 * 2 * AudioMixer::kRampFrames);
  // The voice has to be sounding before the pan changes, since a pan given at the start applies at
  // once without a ramp.
  mixer.Mix(out.data(), 10);
  mixer.SetPan(voice, 1.0f);
  mixer.Mix(out.data(), 2 * AudioMixer::kRampFrames);
  // An even fade from 0.25 to 0 takes 0.25 / kRampFrames per frame. The factor 1.5 leaves room for
  // a curved fade, while a jump would exceed it.
  for (int i = 1; i < 2 * AudioMixer::kRampFrames; ++i)
    ASSERT_LE(std::fabs(out[2 * i] - out[2 * (i - 1)]), 0.25f * 1.5f / AudioMixer::kRampFrames)
        << "the left side fades out over the ramp, frame " << i;
  EXPECT_NEAR(out[2 * (2 * AudioMixer::kRampFrames - 1)], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2 * (2 * AudioMixer::kRampFrames - 1) + 1], 0.25f * std::sqrt(2.0f), 1e-5f);
}

}  // namespace
}  // namespace engine
