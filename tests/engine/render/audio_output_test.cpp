#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_file.h"
#include "engine/audio/wav_writer.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/audio_clips.h"
#include "engine/render/audio_file_output.h"
#include "engine/render/audio_source.h"
#include "engine/render/audio_system.h"
#include "engine/render/camera.h"
#include "support/temp_folder.h"

namespace engine {
namespace {

constexpr int kRate = AudioFileOutput::kSampleRate;
// 735 samples a frame at 44.1 kHz.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kClipFrames = 3000;

// A source of a known mono clip, recorded through the file output a headless run uses.
class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < kClipFrames; ++i)
      clip_.push_back(static_cast<int16_t>((i * 97) % 30000 - 15000));
    std::filesystem::create_directories(folder_ / "audio");
    auto writer = WavWriter::Create(folder_ / "audio/beep.wav", kRate, 1);
    ASSERT_TRUE(writer) << writer.error();
    ASSERT_TRUE(writer.value()->Write(clip_.data(), kClipFrames).ok());
    ASSERT_TRUE(writer.value()->Close().ok());

    app_.scene().GetSystem<AudioClips>().UseFolder(folder_ / "audio");
    auto output = AudioFileOutput::Create(folder_ / "out.wav");
    ASSERT_TRUE(output) << output.error();
    output_ = std::move(output).value();
    output_->Attach(app_.scene());
    source_.SetClip("beep");
  }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      app_.RunFrame();
      ASSERT_TRUE(output_->AfterFrame().ok());
    }
  }

  // The recording so far, left and right.
  std::vector<float> Recorded() {
    EXPECT_TRUE(output_->Close().ok());
    Result<AudioClip> read = ReadAudioFile(folder_ / "out.wav");
    EXPECT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().channels, 2);
    return read.value().samples;
  }

  testsupport::TempFolder folder_;
  std::vector<int16_t> clip_;
  Application app_{std::make_unique<FixedTimeSource>(kFrame)};
  AudioSource& source_ = app_.scene().CreateObject("Speaker").AddComponent<AudioSource>();
  std::unique_ptr<AudioFileOutput> output_;
};

TEST_F(AudioOutputTest, AClipPlayedInAFrameIsRecordedSampleExactAfterIt) {
  RunFrames(2);
  source_.Play();
  RunFrames(10);
  const std::vector<float> recorded = Recorded();
  ASSERT_EQ(recorded.size(), 12u * 735 * 2);
  const int start = 2 * 735;
  for (int i = 0; i < start; ++i)
    ASSERT_EQ(recorded[2 * i], 0.0f) << "before the play " << i;
  for (int i = 0; i < kClipFrames; ++i) {
    ASSERT_EQ(recorded[2 * (start + i)] * 32768.0f, clip_[i]) << i;
    ASSERT_EQ(recorded[2 * (start + i) + 1] * 32768.0f, clip_[i]) << i;
  }
  for (size_t i = 2 * (start + kClipFrames); i < recorded.size(); ++i)
    ASSERT_EQ(recorded[i], 0.0f) << "after the clip " << i;
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioOutputTest, MuteAndAMutedGroupRecordSilenceWhilePlaysAreStillRecorded) {
  source_.SetMute(true);
  source_.Play();
  RunFrames(5);
  source_.SetMute(false);
  source_.SetGroup(AudioGroup::Music);
  app_.scene().GetSystem<AudioSystem>().SetGroupMuted(AudioGroup::Music, true);
  source_.Play();
  source_.PlayOneShot("beep");
  RunFrames(5);
  for (float sample : Recorded())
    ASSERT_EQ(sample, 0.0f);
  EXPECT_EQ(source_.playCount(), 3);
}

TEST_F(AudioOutputTest, AClipAlreadyPlayingWhenRecordingStartsIsHeardFromWhereItIs) {
  Application quiet{std::make_unique<FixedTimeSource>(kFrame)};
  quiet.scene().GetSystem<AudioClips>().UseFolder(folder_ / "audio");
  AudioSource& music = quiet.scene().CreateObject("Music").AddComponent<AudioSource>();
  music.SetClip("beep");
  music.Play();
  quiet.RunFrame();  // 735 samples into the clip
  auto output = AudioFileOutput::Create(folder_ / "late.wav");
  ASSERT_TRUE(output) << output.error();
  output.value()->Attach(quiet.scene());
  quiet.RunFrame();
  ASSERT_TRUE(output.value()->AfterFrame().ok());
  ASSERT_TRUE(output.value()->Close().ok());
  Result<AudioClip> read = ReadAudioFile(folder_ / "late.wav");
  ASSERT_TRUE(read) << read.error();
  // The second frame's samples were due at its end; they start where the clip was.
  EXPECT_EQ(read.value().frames(), 2 * 735);
  EXPECT_EQ(read.value().samples[0] * 32768.0f, clip_[735]);
}

// A shot multiplies its source's pitch before it plays; the recording holds the clip at that
// pitch: shorter and sounding higher, and a later change reaches a clip still playing.
TEST_F(AudioOutputTest, APitchSetBeforeAPlayIsHeardAndALaterOneReachesTheSoundingClip) {
  source_.SetPitch(1.5f);
  source_.PlayOneShot("beep");
  RunFrames(1);
  source_.SetPitch(3.0f);
  RunFrames(5);
  const std::vector<float> recorded = Recorded();
  int lastSound = -1;
  for (int i = 0; i < static_cast<int>(recorded.size()) / 2; ++i)
    if (recorded[2 * i] != 0.0f) lastSound = i;
  // 735 frames at pitch 1.5 cover 1102.5 clip frames; the remaining 1897.5 at pitch 3 take
  // about 633 more.
  EXPECT_NEAR(lastSound, 735 + 633, 3);
  EXPECT_EQ(recorded[2 * 2] * 32768.0f, clip_[3]) << "every 1.5th sample at pitch 1.5";
}

// The loudest sample of each side over frames [from, to) of the recording.
std::pair<float, float> Loudest(const std::vector<float>& recorded, int from, int to) {
  float left = 0.0f;
  float right = 0.0f;
  for (int i = from * 735; i < to * 735; ++i) {
    left = std::max(left, std::fabs(recorded[2 * i]));
    right = std::max(right, std::fabs(recorded[2 * i + 1]));
  }
  return {left, right};
}

class SpatialAudioOutputTest : public AudioOutputTest {
 protected:
  void SetUp() override {
    AudioOutputTest::SetUp();
    GameObject& eye = app_.scene().CreateObject("Eye");
    eye.SetTag(Camera::kMainCameraTag);
    eye.AddComponent<Camera>();  // at the origin looking along +Z, right is +X
    source_.SetSpatial(true);
    source_.SetDistances(4.0f, 40.0f);
  }
  // The loudest sample of the clip.
  float ClipPeak() const {
    int16_t peak = 0;
    for (int16_t sample : clip_)
      peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
    return peak / 32768.0f;
  }
};

TEST_F(SpatialAudioOutputTest, ASourceIsPannedByItsDirectionAndFadesWithItsDistanceAsItMoves) {
  source_.transform().SetPosition({8.0f, 0.0f, 0.0f});  // to the right, twice the near distance
  source_.SetLoop(true);
  source_.Play();
  RunFrames(10);
  ASSERT_FALSE(source_.playHistory().empty());
  EXPECT_FLOAT_EQ(source_.playHistory().back().attenuation, 0.5f);
  EXPECT_FLOAT_EQ(source_.playHistory().back().pan, 1.0f);
  source_.transform().SetPosition({0.0f, 0.0f, 16.0f});  // ahead, four times the near distance
  RunFrames(10);
  source_.transform().SetPosition({0.0f, 0.0f, 400.0f});  // beyond the far distance
  RunFrames(10);
  const std::vector<float> recorded = Recorded();
  const float peak = ClipPeak();
  const auto [rightLeft, rightRight] = Loudest(recorded, 2, 10);
  EXPECT_LT(rightLeft, 1e-4f) << "heard only on the right";
  EXPECT_NEAR(rightRight, peak * 0.5f * std::sqrt(2.0f), 2e-4f);
  const auto [aheadLeft, aheadRight] = Loudest(recorded, 12, 20);
  EXPECT_NEAR(aheadLeft, peak * 0.25f, 2e-4f) << "centred";
  EXPECT_NEAR(aheadRight, peak * 0.25f, 2e-4f);
  const auto [farLeft, farRight] = Loudest(recorded, 22, 30);
  EXPECT_NEAR(farLeft, peak * 0.1f, 2e-4f) << "held at near / far beyond the far distance";
  EXPECT_NEAR(farRight, peak * 0.1f, 2e-4f);
}

TEST_F(SpatialAudioOutputTest, ADetachedOneShotRingsOutWhereItStartedAfterItsObjectIsGone) {
  GameObject& barrel = app_.scene().CreateObject("Barrel");
  barrel.transform().SetPosition({0.0f, 0.0f, 8.0f});
  AudioSource& blast = barrel.AddComponent<AudioSource>();
  blast.SetSpatial(true);
  blast.SetDistances(4.0f, 40.0f);
  RunFrames(1);
  blast.PlayOneShotDetached("beep");
  blast.PlayOneShot("beep");  // the attached one goes with the barrel
  app_.scene().Destroy(barrel);
  RunFrames(8);
  const std::vector<float> recorded = Recorded();
  float loudest = 0.0f;
  // Past the attached voice's fade-out, which the barrel's end starts.
  for (int i = 735 + AudioMixer::kRampFrames; i < 9 * 735; ++i)
    loudest = std::max(loudest, std::fabs(recorded[2 * i]));
  EXPECT_NEAR(loudest, ClipPeak() * 0.5f, 2e-4f) << "one voice at half gain, not two";
  int heard = 0;
  for (int i = 735; i < 9 * 735; ++i)
    heard += recorded[2 * i] != 0.0f;
  EXPECT_GE(heard, kClipFrames - 10) << "the whole clip";
  AudioSystem& audio = app_.scene().GetSystem<AudioSystem>();
  EXPECT_EQ(audio.PlayCount("beep"), 2) << "the scene's record outlives the source";
  EXPECT_EQ(audio.detachedCount(), 0) << "forgotten once it ended";
}

}  // namespace
}  // namespace engine
