/*
 * Runs the whole game from start-up and checks what is heard from the menu to a won level. The
 * tests find audio sources by object name, drive the game by taps and settings, and let frames
 * pass before looking, since fades, mutes and screen changes need them. One test records the
 * output to a file and reads it back to measure its loudness.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "core/SystemSettings.h"
#include "engine/audio/audio_file.h"
#include "engine/render/audio_file_output.h"
#include "engine/render/audio_source.h"
#include "engine/render/audio_system.h"
#include "tests/game/game_run_support.h"

namespace Game {
namespace {

using BaseCore::App;

class GameSoundsTest : public testing::GameRunTest {
 protected:
  engine::AudioSource& Source(std::string_view object) {
    engine::GameObject* found = app_->scene().Find(object);
    EXPECT_NE(found, nullptr) << object;
    return *found->GetComponent<engine::AudioSource>();
  }
  // Searches the play history, so a short clip that ended between two checks still counts.
  static bool Played(const engine::AudioSource& source, std::string_view clip) {
    return std::any_of(source.playHistory().begin(), source.playHistory().end(),
                       [&](const engine::AudioPlay& play) { return play.clip == clip; });
  }
  // Fetched anew at each call, since Restart replaces app_ together with its scene.
  engine::AudioSystem& Audio() { return app_->scene().GetSystem<engine::AudioSystem>(); }
};

TEST_F(GameSoundsTest, TheMenuLoopPlaysUntilTheLevelStartsAndTheLevelLoopTakesOver) {
  UseShortCatalogue("s");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  engine::AudioSource& menu = Source("MenuMusic");
  engine::AudioSource& level = Source("LevelMusic");
  EXPECT_TRUE(menu.isPlaying());
  EXPECT_GT(menu.volume(), 0.0f);
  EXPECT_FALSE(level.isPlaying());
  EXPECT_EQ(menu.group(), engine::AudioGroup::Music);

  ASSERT_TRUE(RunUntil([&] { return Active("Start") != nullptr; }, 3.0));
  Tap({270.0f, 480.0f});
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::GamePlay; }, 3.0));
  // Two seconds must cover the whole fade, since the menu loop has to be stopped by then, not just
  // quiet.
  app_->RunSeconds(2.0);
  EXPECT_FALSE(menu.isPlaying()) << "faded out and stopped";
  EXPECT_TRUE(level.isPlaying());
  EXPECT_GT(level.volume(), 0.0f);
}

TEST_F(GameSoundsTest, TheSwitchesMuteTheirGroupsEveryWayTheyChange) {
  Start();
  app_->RunFrame();
  BaseCore::SystemSettings& system = *App::SystemSettings();
  EXPECT_FALSE(Audio().groupMuted(engine::AudioGroup::Effects));
  EXPECT_FALSE(Audio().groupMuted(engine::AudioGroup::Music));

  system.IsMusic = false;
  app_->RunFrame();
  EXPECT_TRUE(Audio().groupMuted(engine::AudioGroup::Music));
  EXPECT_FALSE(Audio().groupMuted(engine::AudioGroup::Effects));

  system.SwitchSounds();  // sounds off, music follows
  app_->RunFrame();
  EXPECT_TRUE(Audio().groupMuted(engine::AudioGroup::Effects));
  EXPECT_TRUE(Audio().groupMuted(engine::AudioGroup::Music));

  // Music was switched off by itself earlier, yet it comes back here, because this switch makes
  // music match the sounds.
  system.SwitchSounds();
  app_->RunFrame();
  EXPECT_FALSE(Audio().groupMuted(engine::AudioGroup::Effects));
  EXPECT_FALSE(Audio().groupMuted(engine::AudioGroup::Music));
}

TEST_F(GameSoundsTest, WithBothSwitchesOffARecordedRunIsSilentAndWithThemOnItIsNot) {
  UseShortCatalogue("s");
  for (bool on : {false, true}) {
    Restart();
    // Set on both passes, since the data folder survives the restart and may bring back saved
    // values.
    App::SystemSettings()->IsSounds = on;
    App::SystemSettings()->IsMusic = on;
    auto output = engine::AudioFileOutput::Create(folder_ / "run.wav");
    ASSERT_TRUE(output) << output.error();
    // The output is attached before the frames run, gets AfterFrame after each one, and is closed
    // before the file is read back.
    output.value()->Attach(app_->scene());
    for (int frame = 0; frame < 120; ++frame) {
      app_->RunFrame();
      ASSERT_TRUE(output.value()->AfterFrame().ok());
    }
    ASSERT_TRUE(output.value()->Close().ok());
    engine::Result<engine::AudioClip> recorded = engine::ReadAudioFile(folder_ / "run.wav");
    ASSERT_TRUE(recorded) << recorded.error();
    // 120 frames of 1/60 s make 2 s, or 88200 sample frames at 44100 a second.
    EXPECT_EQ(recorded.value().frames(), 2 * 44100);
    // Samples swing both ways, so they are compared without their sign: -0.5 counts as louder than
    // 0.3.
    const auto loudest =
        std::max_element(recorded.value().samples.begin(), recorded.value().samples.end(),
                         [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    if (on)
      EXPECT_GT(std::fabs(*loudest), 0.01f) << "the menu music is heard";
    else
      EXPECT_EQ(*loudest, 0.0f);
  }
}

TEST_F(GameSoundsTest, AWonLevelRingsTheWinStingerAndTheCoinsAndButtonsClick) {
  UseShortCatalogue("ss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  ASSERT_TRUE(PlayToFinish(60.0));
  engine::AudioSource& flow = Source("Audio");
  EXPECT_TRUE(Played(flow, "win_stinger"));
  app_->RunSeconds(1.5);
  EXPECT_FALSE(Source("LevelMusic").isPlaying()) << "the stinger is heard alone";
  ASSERT_TRUE(RunUntil([&] { return Played(flow, "coins"); }, 10.0));
  ASSERT_TRUE(RunUntil([&] { return Active("ButtonContinue") != nullptr; }, 10.0));
  // Counted before the tap, so the click has to be a new play and not one already in the history.
  const int before = flow.playCount();
  ASSERT_TRUE(TapButton("ButtonContinue"));
  EXPECT_GT(flow.playCount(), before);
  EXPECT_EQ(flow.playHistory().back().clip, "ui_click");
}

}  // namespace
}  // namespace Game
