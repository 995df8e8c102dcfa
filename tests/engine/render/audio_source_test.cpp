/*
 * Plays clips through an audio source in a live application and checks how long they sound, what
 * gets recorded and when playing is refused. The fixture steps a fixed clock, so a duration
 * becomes an exact count of frames: a clip is started, frames are run, and the source is asked
 * whether it still plays. Clip lengths come from the scene's clip registry, which the last test
 * exercises without an application.
 */
#include "engine/render/audio_source.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/audio_clips.h"
#include "tests/engine/anim/test_support.h"

namespace engine::testing {
namespace {

// An eighth of a second is exact in binary, so summed frame times carry no rounding error and
// durations can be compared as whole frames.
constexpr float kSourceFrame = 0.125f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At 0.125 s a frame, 0.5 s makes "shot" last 4 frames.
    app.scene().GetSystem<AudioClips>().SetLength("shot", 0.5f);
    source.SetClip("shot");
  }
  // The frames of a clip played from now until it stops.
  int FramesUntilSilent() {
    int frames = 0;
    // The cap of 1000 frames turns a sound that never ends into a failed count instead of a
    // hanging test.
    while (source.isPlaying() && frames < 1000) {
      app.RunFrame();
      ++frames;
    }
    return frames;
  }

  // Must stay above source, whose initializer already uses the application's scene.
  Application app{std::make_unique<FixedTimeSource>(kSourceFrame)};
  AudioSource& source = app.scene().CreateObject("Gun").AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverThePitchInRealTime) {
  struct Case {
    const char* label;
    std::string clip;
    float pitch;
    float timeScale;
    int frames;
  };
  // Frames are length / pitch / 0.125: 0.5 / 1 gives 4, 1 / 1 gives 8 and 0.5 / 2 gives 2. The
  // time scale has no part in it.
  const std::vector<Case> cases = {
      {"registered length", "shot", 1.0f, 1.0f, 4},
      {"an unknown clip lasts the default second", "reload", 1.0f, 1.0f, 8},
      {"double pitch halves it", "shot", 2.0f, 1.0f, 2},
      {"slow motion does not stretch sound", "shot", 1.0f, 0.25f, 4},
      {"nor does a paused game", "shot", 1.0f, 0.0f, 4},
  };
  for (const Case& test : cases) {
    source.SetClip(test.clip);
    source.SetPitch(test.pitch);
    app.clock().SetTimeScale(test.timeScale);
    // The previous case ran until silence, so this starts from a stopped source.
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << test.label;
    EXPECT_EQ(FramesUntilSilent(), test.frames) << test.label;
  }
}

TEST_F(AudioSourceTest, PlayRestartsALoopRunsOnAndStopSilencesEverything) {
  source.Play();
  app.RunFrames(3);
  EXPECT_FLOAT_EQ(source.time(), 0.375f);
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f);
  source.SetLoop(true);
  // Five frames are 0.625 s; less one full 0.5 s pass, the loop stands at 0.125 s.
  app.RunFrames(5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.125f);
  // Leaves both the loop and a one-shot sounding, so Stop has to end the two together.
  source.PlayOneShot("ricochet");
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndKeepTheSourcePlaying) {
  source.PlayOneShot("reload", 0.5f);  // 1 s, the default length
  source.Play();                       // 0.5 s
  // After 0.5 s the clip has ended and the one-shot alone keeps the source playing; four more
  // frames end that too.
  app.RunFrames(4);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip(), "shot");
  app.RunFrames(4);
  EXPECT_FALSE(source.isPlaying());
  ASSERT_EQ(source.playHistory().size(), 2u);
  const AudioPlay& oneShot = source.playHistory()[0];
  EXPECT_EQ(oneShot.clip, "reload");
  EXPECT_TRUE(oneShot.oneShot);
  EXPECT_FLOAT_EQ(oneShot.volume, 0.5f);
  EXPECT_EQ(source.playHistory()[1].clip, "shot");
  EXPECT_FALSE(source.playHistory()[1].oneShot);
}

TEST_F(AudioSourceTest, TheHistoryRecordsPitchAndTimeAndKeepsTheLatestPlays) {
  source.SetVolume(0.8f);
  source.SetPitch(1.1f);
  app.RunFrames(2);
  source.Play();
  EXPECT_EQ(source.playHistory().back().pitch, 1.1f);
  EXPECT_FLOAT_EQ(source.playHistory().back().volume, 0.8f);
  EXPECT_DOUBLE_EQ(source.playHistory().back().realTime, 2 * kSourceFrame);
  // One Play and 100 one-shots make 101. The count covers all of them, while the history is
  // bounded and drops the oldest first.
  for (int i = 0; i < 100; ++i)
    source.PlayOneShot("step" + std::to_string(i));
  EXPECT_EQ(source.playCount(), 101);
  EXPECT_EQ(source.playHistory().size(), AudioSource::kHistoryLength);
  EXPECT_EQ(source.playHistory().back().clip, "step99");
  source.ClearPlayHistory();
  EXPECT_EQ(source.playCount(), 0);
}

TEST_F(AudioSourceTest, AnInactiveSourceDoesNotPlayAndDeactivatingStopsIt) {
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // Capturing starts after the deactivation, so the two warnings counted below belong to the two
  // refused calls. Refused plays do not raise the play count either.
  WarningCapture log;
  source.Play();
  source.PlayOneShot("shot");
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(log.Count("is not played"), 2);

  source.SetClip("");
  source.gameObject().SetActive(true);
  source.Play();  // nothing to play: quietly nothing
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheObjectBecomesActive) {
  GameObject& ambience = app.scene().CreateObject("Ambience");
  ambience.SetActive(false);
  AudioSource& wind = ambience.AddComponent<AudioSource>();
  wind.SetClip("wind");
  wind.SetPlayOnAwake(true);
  ambience.SetActive(true);
  EXPECT_TRUE(wind.isPlaying());
}

TEST(AudioClips, LengthsAreRegisteredAndBadOnesRefused) {
  Scene scene;
  AudioClips& clips = scene.GetSystem<AudioClips>();
  EXPECT_FALSE(clips.Knows("boom"));
  EXPECT_EQ(clips.Length("boom"), AudioClips::kDefaultLength);
  clips.SetLength("boom", 2.5f);
  WarningCapture log;
  // A length of zero is refused with a warning naming the clip, and the 2.5 s registered before
  // stays in force.
  clips.SetLength("boom", 0.0f);
  EXPECT_EQ(log.Count("\"boom\""), 1);
  EXPECT_TRUE(clips.Knows("boom"));
  EXPECT_EQ(clips.Length("boom"), 2.5f);
}

}  // namespace
}  // namespace engine::testing
