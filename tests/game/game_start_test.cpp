#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/services/frame_rate_counter.h"
#include "engine/storage/prefs.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "game/CheckPointEnemy.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "game/PlayerMover.h"
#include "game/garage/Garage.h"
#include "game/ui/UICheckPointStart.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"
#include "tests/game/game_run_support.h"

namespace Game {
namespace {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::Events;

class GameStartTest : public testing::GameRunTest {
 protected:
  // What the data folder holds, read as the next start would read it.
  int32_t SavedInt(std::string_view key, int32_t fallback = -99) {
    engine::PreferenceStore saved(data_);
    return saved.GetInt(key, fallback);
  }
  static int Count(const std::string& text, std::string_view part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }
};

TEST_F(GameStartTest, AFirstStartResetsTheProgressAndASecondStartLoadsIt) {
  UseShortCatalogue("ss");
  Start();
  EXPECT_TRUE(App::Settings()->IsFirstStart());
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 0.0f);
  const engine::Text& version = *app_->scene().Find("Version")->GetComponent<engine::Text>();
  EXPECT_EQ(version.text(), "Version 0.1.0");
  // Every controller of the scene is registered at creation or by the initiation routine.
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  EXPECT_TRUE(Controllers::Camera && Controllers::MyInput && Controllers::Game &&
              Controllers::SkinEnemy && Controllers::SkinLevel && Controllers::Level &&
              Controllers::Player && Controllers::FpsAnalytics && Controllers::WeaponsController &&
              Controllers::Achievements && Controllers::UI && Controllers::DamageNumber &&
              Controllers::Garage && Controllers::WeaponReceiving);
  // The starting weapon is reported once, two seconds after the game counts as initiated.
  app_->RunSeconds(2.5);
  EXPECT_EQ(Count(AnalyticsText(), "\"weapons_up\""), 1);
  App::PlayerState()->AddCoins(25);

  Restart();
  EXPECT_FALSE(App::Settings()->IsFirstStart());
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 25.0f);
  app_->RunSeconds(6.0);
  EXPECT_EQ(Count(AnalyticsText(), "\"weapons_up\""), 1);
}

// A broken authored file stops start-up before anything runs, naming the file and the field,
// and the progress saved by earlier runs stays as it was.
TEST_F(GameStartTest, ABrokenCatalogueStopsStartUpNamingTheFileAndKeepsTheSavedProgress) {
  UseShortCatalogue("ss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  App::PlayerState()->AddCoins(40);
  Stop();
  const std::string saved = BaseCore::testing::ReadText(data_ / "prefs.json");

  BaseCore::testing::WriteText(
      assets_ / "settings/levels_data.json",
      R"({"asset": "LevelsData", "fields": {"_allLevels": [{"index": "first"}]}})");
  app_ =
      std::make_unique<engine::Application>(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
  engine::Result<std::unique_ptr<BaseCore::GameBoot>> boot =
      BaseCore::GameBoot::Start(*app_, {assets_, data_});
  ASSERT_FALSE(boot);
  EXPECT_NE(boot.error().find("settings/levels_data.json"), std::string::npos) << boot.error();
  EXPECT_NE(boot.error().find("index"), std::string::npos) << boot.error();
  app_.reset();
  EXPECT_EQ(BaseCore::testing::ReadText(data_ / "prefs.json"), saved);
}

// Only the level the player starts at is read at start; a later level is read when it is
// entered, and a broken one (its own fields, or fields that disagree with its catalogue entry)
// is refused then, naming the level file and the pointer, while the game keeps running.
TEST_F(GameStartTest, ALaterLevelIsReadWhenEnteredAndABrokenOneIsRefusedNamingItsFile) {
  struct Case {
    const char* level;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "Broken", "components": [{"type": "Level", "fields": {"IsBossLevel": 3}}]})",
       "levels/Level_Broken.json: /template/components/0/fields/IsBossLevel: expected true or "
       "false"},
      {R"({"instance": "levels/Level_Short.json", "overrides": [{"path": "", "component": 0, "fields": {"GameType": "MeleeCombat"}}]})",
       "levels/Level_Broken.json: /template/components/0/fields/GameType: is MeleeCombat, but the "
       "level catalogue lists Shooting"},
  };
  SetRepeatPoint(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    BaseCore::testing::WriteText(assets_ / "levels/Level_Broken.json",
                                 std::string(R"({"template": )") + c.level + "}");
    BaseCore::testing::WriteText(
        assets_ / "settings/levels_data.json",
        R"({"asset": "LevelsData", "fields": {"_allLevels": [{"index": 0, "prefab": {"asset": "levels/Level_Short.json"}}, {"index": 1, "prefab": {"asset": "levels/Level_Broken.json"}}]}})");
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    std::vector<std::string> errors;
    engine::SetLogSink([&](engine::LogLevel level, std::string_view message) {
      if (level == engine::LogLevel::Error) errors.emplace_back(message);
    });
    Start();
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    EXPECT_TRUE(errors.empty());

    Game().NextLevel();
    Game().ButtonRestartLevel();
    ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 5.0));
    engine::ResetLogSink();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    EXPECT_EQ(Game().CurrentLevel(), 1);
    app_->RunFrame();
    Stop();
  }
}

TEST_F(GameStartTest, TheSystemSettingsApplyAtStartAndTheFrameLimitOneSecondLater) {
  UseShortCatalogue("s");
  Start();
  engine::Screen& screen = app_->scene().GetSystem<engine::Screen>();
  EXPECT_EQ(screen.sleepTimeout(), engine::Screen::kNeverSleep);
  EXPECT_EQ(screen.vSyncCount(), 1);
  app_->RunSeconds(0.9);
  EXPECT_NE(screen.targetFrameRate(), 60);
  app_->RunSeconds(0.2);
  EXPECT_EQ(screen.targetFrameRate(), 60);
  EXPECT_EQ(screen.vSyncCount(), 0);
  EXPECT_EQ(app_->scene().GetSystem<engine::FrameRateCounter>().maximumFrameRate(), 60);
}

TEST_F(GameStartTest, LevelCreationRunsBehindTheCurtainAndTheGameIsInitiatedTwoSecondsLater) {
  UseShortCatalogue("ss");
  Start();
  std::vector<std::string> steps;
  Events::BeginOfLevelCreation.Subscribe(this, [&](int level) {
    steps.push_back("begin " + std::to_string(level) + " at " + std::to_string(Now()));
  });
  Events::LevelCreatedComplete.Subscribe(this, [&](Level& level, int number) {
    steps.push_back("created " + level.NameLevel() + " " + std::to_string(number));
  });
  // Creation begins after the two 0.2 s steps of the initiation.
  ASSERT_TRUE(RunUntil([&] { return GameController::IsLevelCreated; }, 1.0));
  const double began = Now();
  EXPECT_NEAR(began, 0.4, 0.02);
  ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 2.0));
  EXPECT_NEAR(Now() - began, 0.85, 0.02);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1], "created Level Short 0");
  EXPECT_EQ(Controllers::Level->gameObject().name(), "Level_Short(Clone)");
  EXPECT_FALSE(Game().IsInitiation);
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 2.0));
  EXPECT_NEAR(Now() - began, 2.0, 0.02);
  // The first reach of a catalogue entry records the level number it was first played under.
  EXPECT_EQ(Game().CurrentLevelData()->firstLevelNumber, 1);
  EXPECT_TRUE(Game().CurrentLevelData()->enabled);
}

// The start sign comes into sight only once a touch would start the level; a touch on the built
// level before that is remembered and starts the level as soon as the game accepts it.
TEST_F(GameStartTest, AnEarlyStartTouchStartsTheLevelOnceTheGameAcceptsIt) {
  UseShortCatalogue("ss");
  Start();
  bool started = false;
  double startedAt = -1.0;
  Events::GameStarted.Subscribe(this, [&] {
    started = true;
    startedAt = Now();
  });
  bool signBeforeInitiation = false;
  auto overlayAlpha = [&] {
    UI::UICheckPointStart* overlay = Controllers::UI->CheckPointStartOverlay();
    return overlay ? overlay->gameObject().GetComponent<engine::FadeGroup>()->alpha() : 0.0f;
  };
  auto watch = [&] {
    if (!Game().IsInitiation && overlayAlpha() > 0.0f) signBeforeInitiation = true;
  };
  // The level stands built with its start overlay asked for, the initiation not yet over.
  ASSERT_TRUE(RunUntil(
      [&] {
        watch();
        UI::UICheckPointStart* overlay = Controllers::UI->CheckPointStartOverlay();
        return overlay && overlay->IsShow() && Active("Start") && !Game().IsInitiation;
      },
      5.0));
  app_->RunSeconds(0.3);
  ASSERT_FALSE(Game().IsInitiation);
  Tap({270.0f, 480.0f});
  ASSERT_TRUE(RunUntil(
      [&] {
        watch();
        return Game().IsInitiation;
      },
      3.0));
  const double acceptedAt = Now();
  ASSERT_TRUE(RunUntil([&] { return started; }, 1.0));
  Events::GameStarted.Unsubscribe(this);
  EXPECT_FALSE(signBeforeInitiation);
  EXPECT_LT(startedAt - acceptedAt, 0.3);
  EXPECT_EQ(Game().State, BaseCore::StateScreen::GamePlay);
  EXPECT_EQ(Count(AnalyticsText(), "\"level_start\""), 1);
}

// The whole road of a won level: the start touch, the walk with its door, the finish, the win
// screen's payment, the garage and back to the main screen with the next level built.
TEST_F(GameStartTest, AWonLevelPaysAdvancesTheCatalogueAndBuildsTheNextBehindTheGarage) {
  UseShortCatalogue("ss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  ASSERT_TRUE(PlayToFinish(60.0));
  EXPECT_EQ(SavedInt("level_count"), 1);
  EXPECT_TRUE(GameController::IsLevelComplete);

  // The win screen pays the level bonus, then sends the player to the garage.
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 10.0));
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 70.0f);
  EXPECT_EQ(SavedInt("Level"), 1);
  EXPECT_EQ(SavedInt("level_number"), 1);
  EXPECT_EQ(Game().CurrentLevelNumber(), 2);
  // The next level is built while the garage is up; the old one goes.
  ASSERT_TRUE(RunUntil([&] { return Active("ButtonContinue") != nullptr; }, 3.0));
  ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 3.0));
  EXPECT_EQ(app_->scene().FindObjectsOfType<Level>(true).size(), 1u);

  ASSERT_TRUE(TapButton("ButtonContinue"));
  EXPECT_EQ(Game().State, BaseCore::StateScreen::Main);
  EXPECT_FALSE(GameController::IsLevelComplete);
  app_->RunSeconds(1.0);
  EXPECT_FALSE(Controllers::Garage->gameObject().activeSelf());

  const std::string analytics = AnalyticsText();
  EXPECT_EQ(Count(analytics, "\"level_start\""), 1);
  EXPECT_EQ(Count(analytics, "\"level_finish\""), 1);
  EXPECT_NE(analytics.find("\"result\": \"win\""), std::string::npos) << analytics;

  // The second level plays the same way and counts on.
  ASSERT_TRUE(RunUntil([&] { return Active("Start") != nullptr; }, 2.0));
  ASSERT_TRUE(PlayToFinish(60.0));
  EXPECT_EQ(SavedInt("level_count"), 2);
}

// The first level of the game's own catalogue, with the doors tapped after a person's pause:
// the body keeps facing the way on, also once a checkpoint's view point lies behind it.
TEST_F(GameStartTest, TheFirstLevelIsWalkedFacingTheWayOn) {
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  bool offered = false;
  Events::PointWeapon.Subscribe(this, [&] { offered = true; });
  Tap({270.0f, 480.0f});
  float worstFacing = 1.0f;
  double doorSince = -1.0;
  const bool reached = RunUntil(
      [&] {
        Player& player = *Controllers::Player;
        glm::vec3 ahead = Controllers::Level->Path()->GetTangent(player.Mover()->NormalizedT());
        glm::vec3 facing = player.transform().forward();
        ahead.y = facing.y = 0.0f;
        worstFacing =
            std::min(worstFacing, glm::dot(glm::normalize(ahead), glm::normalize(facing)));
        const CheckPoint* point = player.CurrentCheckPoint();
        const bool atDoor = player.IsBlockRotations && point &&
                            point->Type() == BaseCore::CheckPointType::DestructibleDoor;
        if (!atDoor) doorSince = -1.0;
        if (atDoor && doorSince < 0.0) doorSince = Now();
        if (atDoor && Now() - doorSince > 1.5) Tap({270.0f, 480.0f});
        // The fight is not what this walk is about: the stand's group falls once faced.
        if (player.State == BaseCore::StatePlayerType::Aiming && point &&
            point->Type() == BaseCore::CheckPointType::Enemies)
          static_cast<CheckPointEnemy*>(player.CurrentCheckPoint())->KillAllEnemies();
        return offered;
      },
      90.0);
  ASSERT_TRUE(reached);
  // Within about 25 degrees of the path at every frame.
  EXPECT_GT(worstFacing, 0.9f);
}

// Ten entries, the first three played once: after the last entry the catalogue goes on at the
// fourth, one loop further, and the level number keeps counting.
TEST_F(GameStartTest, TheCatalogueWrapsToTheRepeatIndexAndTheLevelNumberKeepsCounting) {
  UseShortCatalogue("ssssssssss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  ASSERT_EQ(App::GameSettings()->NumberRepeatLevel(), 3);
  for (int i = 0; i < 9; ++i)
    Game().NextLevel();
  EXPECT_EQ(Game().CurrentLevel(), 9);
  EXPECT_EQ(Game().LevelLoop(), 1);
  Game().NextLevel();
  EXPECT_EQ(Game().CurrentLevel(), 3);
  EXPECT_EQ(Game().LevelLoop(), 2);
  EXPECT_EQ(Game().CurrentLevelNumber(), 11);
  EXPECT_EQ(SavedInt("Level"), 3);
  EXPECT_EQ(SavedInt("level_number"), 10);
  EXPECT_EQ(SavedInt("level_loop"), 2);

  Restart();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  EXPECT_EQ(Game().CurrentLevel(), 3);
  EXPECT_EQ(Game().CurrentLevelNumber(), 11);
  EXPECT_EQ(Game().LevelLoop(), 2);
}

// A reached melee level comes back as a bonus level, reported under its first number, and
// playing it moves neither the catalogue nor the skin progress.
TEST_F(GameStartTest, ABonusLevelReplaysAReachedMeleeLevelWithoutAdvancing) {
  UseShortCatalogue("ms");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  ASSERT_TRUE(App::LevelsData()->AreThereLevelsMeleeCombat());
  Game().NextLevel();
  Game().ButtonRestartLevel();
  ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 3.0));
  const int stageProgress = App::PlayerState()->stageProgress;

  Game().ButtonLevelMeleeCombat();
  ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 3.0));
  EXPECT_TRUE(Game().IsLoadedBonusLevel);
  EXPECT_EQ(Controllers::Level->GameType, BaseCore::GameType::MeleeCombat);
  EXPECT_EQ(Game().ReportedLevelNumber(), 1);
  // In a melee level a head hit slows the game down.
  Events::Achievement("critical_hit_in_body");
  EXPECT_FLOAT_EQ(app_->scene().clock().fixedDeltaTime(), GameController::kFixedStep);
  Events::Achievement("critical_hit_in_head");
  EXPECT_FLOAT_EQ(app_->scene().clock().fixedDeltaTime(), GameController::kSlowMotionFixedStep);
  Game().Slowmotion(1.0f, 0.0f, false, 0.0f);
  app_->RunSeconds(1.0);
  ASSERT_TRUE(PlayToFinish(60.0));
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 10.0));
  EXPECT_EQ(Game().CurrentLevel(), 1);
  EXPECT_EQ(SavedInt("Level"), 1);
  EXPECT_EQ(App::PlayerState()->stageProgress, stageProgress);
  EXPECT_NE(AnalyticsText().find("\"level_type\": \"bonus\""), std::string::npos);
  // The garage's rebuild is the normal level again.
  app_->RunSeconds(2.0);
  EXPECT_FALSE(Game().IsLoadedBonusLevel);
  EXPECT_EQ(Controllers::Level->GameType, BaseCore::GameType::Shooting);
}

// Asking for a bonus level before any melee level was reached keeps the level being played.
TEST_F(GameStartTest, ABonusLevelRequestWithNoMeleeLevelReachedKeepsTheCurrentLevel) {
  UseShortCatalogue("sm");
  Start();
  ASSERT_TRUE(RunUntilFirstLevelBuilt());
  ASSERT_EQ(App::LevelsData()->GetLevelDataMeleeCombatEnabled(), nullptr);
  const engine::Ref<Level> level = Controllers::Level;

  Game().ButtonLevelMeleeCombat();
  app_->RunSeconds(2.0);
  EXPECT_FALSE(Game().IsLoadedBonusLevel);
  ASSERT_TRUE(level);
  EXPECT_EQ(Controllers::Level, level);
  EXPECT_FALSE(level->gameObject().destroyRequested());
}

TEST_F(GameStartTest, DeathShowsTheLoseScreenWhoseRestartBuildsTheSameLevel) {
  UseShortCatalogue("ss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  Tap({270.0f, 480.0f});
  app_->RunSeconds(1.0);
  Player& player = *Controllers::Player;
  for (int hit = 0; hit < player.HpFull(); ++hit)
    player.TakeDamage();
  EXPECT_EQ(player.State, BaseCore::StatePlayerType::Dead);
  ASSERT_TRUE(RunUntil([&] { return Active("ButtonRestart") != nullptr; }, 1.0));
  // The restart comes up a moment after the screen.
  app_->RunSeconds(2.5);
  ASSERT_TRUE(TapButton("ButtonRestart"));
  ASSERT_TRUE(RunUntil([&] { return GameController::IsLevelCreated; }, 1.0));
  ASSERT_TRUE(RunUntil([&] { return !GameController::IsLevelCreated; }, 2.0));
  EXPECT_EQ(Game().State, BaseCore::StateScreen::Main);
  EXPECT_EQ(Game().CurrentLevel(), 0);
  EXPECT_EQ(player.Hp(), player.HpFull());
  EXPECT_NE(player.State, BaseCore::StatePlayerType::Dead);
  const std::string analytics = AnalyticsText();
  EXPECT_NE(analytics.find("\"result\": \"lose\""), std::string::npos) << analytics;
  app_->RunSeconds(1.0);
  EXPECT_EQ(Active("LoseScreen(Clone)"), nullptr);
}

TEST_F(GameStartTest, SlowMotionEasesTheTimeScaleOnRealTimeWithTheFinerPhysicsStep) {
  UseShortCatalogue("s");
  Start();
  engine::Clock& clock = app_->scene().clock();
  Game().Slowmotion(0.15f, 2.0f, true, 0.0f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), GameController::kSlowMotionFixedStep);
  float lowest = 1.0f;
  const double realStart = clock.unscaledTime();
  while (clock.unscaledTime() - realStart < 1.9) {
    app_->RunFrame();
    lowest = std::min(lowest, clock.timeScale());
  }
  EXPECT_NEAR(lowest, 0.15f, 0.02f);
  app_->RunSeconds(0.2);
  EXPECT_FLOAT_EQ(clock.timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), GameController::kFixedStep);

  // A second request completes the running one first.
  Game().Slowmotion(0.15f, 2.0f, true, 0.0f);
  app_->RunSeconds(0.5);
  Game().Slowmotion(0.5f, 0.0f, true, 0.0f);
  EXPECT_FLOAT_EQ(clock.timeScale(), 0.5f);
  EXPECT_FLOAT_EQ(clock.fixedDeltaTime(), GameController::kFixedStep);
  app_->RunSeconds(3.0);
  EXPECT_FLOAT_EQ(clock.timeScale(), 0.5f);
}

TEST_F(GameStartTest, PauseResumeAndQuitEachSaveTheSettings) {
  UseShortCatalogue("s");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  BaseCore::GameSettings& settings = *App::GameSettings();
  const std::string_view key = "Tutorial";
  settings.IsTutorialCompleted = true;
  app_->Pause();
  EXPECT_EQ(SavedInt(key), 1);
  settings.IsTutorialCompleted = false;
  app_->Resume();
  EXPECT_EQ(SavedInt(key), 0);
  settings.IsTutorialCompleted = true;
  Stop();
  EXPECT_EQ(SavedInt(key), 1);
}

}  // namespace
}  // namespace Game
