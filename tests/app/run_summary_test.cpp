/*
 * Raises game events by hand and checks what LevelProgress makes of them: running counts, a text
 * line for each level start and finish, and a record of each level and stand. The counts then go
 * through CollectSummary and SummaryJson, so the same numbers are checked again under their JSON
 * keys. The final test fills a RunSummary directly, writes it with WriteSummary and parses the
 * file back. The event bus and the controllers are static and shared between tests, so the fixture
 * clears them before each one.
 */
#include "app/RunSummary.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/LevelProgress.h"
#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/services/ad_mediation.h"
#include "engine/storage/atomic_file.h"
#include "game/CheckPointEnemy.h"
#include "game/zombie/Enemy.h"
#include "support/temp_folder.h"

namespace app {
namespace {

using BaseCore::Events;

// The time is rounded to one decimal and padded to six characters, so 12.34 becomes "  12.3" and
// the lines of a log stay aligned.
TEST(ProgressLinesTest, FormatTheGameTimeTheLevelAndTheResult) {
  EXPECT_EQ(FormatLevelStarted(12.34, "Level 01", 1, false),
            "[  12.3s] level started: Level 01 (number 1)");
  EXPECT_EQ(FormatLevelStarted(0.0, "Level 03", 7, true),
            "[   0.0s] level started: Level 03 (number 7, bonus)");
  EXPECT_EQ(FormatLevelFinished(55.0, "Level 01", true, 70, 12),
            "[  55.0s] level finished: Level 01 won, coins 70, kills 12");
  // 12345.67 rounds to 12345.7, which needs seven characters: the field widens instead of cutting
  // the number.
  EXPECT_EQ(FormatLevelFinished(12345.67, "Level 02", false, 0, 0),
            "[12345.7s] level finished: Level 02 lost, coins 0, kills 0");
}

class LevelProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Events::ResetAll();
    BaseCore::Controllers::Reset();
    BaseCore::App::Reset();
  }
  // TearDown runs while app_ still exists, so the bus is emptied before the scene is destroyed.
  void TearDown() override { Events::ResetAll(); }

  // Four frames make one second. A quarter is exact in binary, so sums of frames can be compared
  // with whole seconds without a tolerance.
  engine::Application app_{std::make_unique<engine::FixedTimeSource>(0.25f)};
};

TEST_F(LevelProgressTest, CountsLevelsFromTheBusAndWritesALineForEach) {
  std::ostringstream out;
  {
    // The inner scope ends the listener's life before the last PointFinish below, which would
    // otherwise add a seventh line.
    LevelProgress progress(app_.clock(), &out);
    // Six frames of 0.25 s put the clock at 1.5 s, the time in every line, because no frame runs
    // after this.
    app_.RunFrames(6);
    Events::GameStarted();
    Events::PointFinish();
    Events::GameStarted();
    Events::PlayerDead(app_.clock());
    Events::GameStarted();
    Events::PointFinish();
    EXPECT_EQ(progress.started(), 3);
    EXPECT_EQ(progress.won(), 2);
    EXPECT_EQ(progress.lost(), 1);
  }
  // Gone with its listener: raising again reaches nothing.
  Events::PointFinish();
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // Three starts and three finishes give six lines. The assertion stops the test here if there are
  // fewer, so the indexing below stays in range.
  ASSERT_EQ(lines.size(), 6u) << out.str();
  // No game controller is registered, so the level's name and number fall back to a placeholder
  // and 0.
  EXPECT_EQ(lines[0], "[   1.5s] level started: (no level) (number 0)");
  EXPECT_EQ(lines[1], "[   1.5s] level finished: (no level) won, coins 0, kills 0");
  // Starts and finishes alternate, so index 3 is the finish of the second level, the one ended by
  // PlayerDead.
  EXPECT_EQ(lines[3], "[   1.5s] level finished: (no level) lost, coins 0, kills 0");
}

// Kills count for the run and for the level being played; every shot event is one release,
// every achievement message one critical hit, every limb lost one limb torn and every zombie
// that starts to crawl one crawler.
TEST_F(LevelProgressTest, CountsTheFightAndShowsEachLevelsKills) {
  std::ostringstream out;
  LevelProgress progress(app_.clock(), &out);
  // The enemy is needed only as the argument of the events; the same one can be reported dead
  // repeatedly, since kills are counted per event.
  auto& zombie = app_.scene().CreateObject("Zombie").AddComponent<Game::Zombie::Enemy>();
  auto kill = [&](int count) {
    for (int i = 0; i < count; ++i)
      Events::EnemyDead(zombie);
  };
  Events::GameStarted();
  kill(3);
  for (int i = 0; i < 5; ++i)
    Events::PlayerShot();
  // Two different messages are raised to show that the count does not depend on which part of the
  // body was hit.
  Events::Achievement(BaseCore::Const::CriticalHitInHead);
  Events::Achievement(BaseCore::Const::CriticalHitInLeg);
  Events::EnemyLostLimb(zombie, BaseCore::LimbType::R_LowerLeg);
  Events::EnemyStartedCrawling(zombie);
  Events::EnemyLostLimb(zombie, BaseCore::LimbType::Head);
  Events::PointFinish();
  Events::GameStarted();
  kill(1);
  Events::PlayerDead(app_.clock());
  // The zombies still falling after the lose screen opened count for the run only.
  kill(1);

  // 3 kills in the first level, 1 in the second and 1 after the loss make 5, while the level lines
  // below show only 3 and 1.
  EXPECT_EQ(progress.enemiesKilled(), 5);
  EXPECT_EQ(progress.shotsFired(), 5);
  EXPECT_EQ(progress.criticalHits(), 2);
  EXPECT_EQ(progress.limbsTorn(), 2);
  EXPECT_EQ(progress.crawlers(), 1);
  // The newline in the searched text pins the end of the number, so "kills 3" cannot match a
  // longer number such as 30.
  EXPECT_NE(out.str().find("won, coins 0, kills 3\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("lost, coins 0, kills 1\n"), std::string::npos) << out.str();

  const nlohmann::json json = SummaryJson(CollectSummary(app_, 1, progress));
  EXPECT_EQ(json["enemies_killed"], 5);
  EXPECT_EQ(json["shots_fired"], 5);
  EXPECT_EQ(json["critical_hits"], 2);
  EXPECT_EQ(json["limbs_torn"], 2);
  EXPECT_EQ(json["crawlers"], 1);
}

// Each level and stand as played: kills, damage (drops of health only), ads, and the stand's
// time from reaching it to its last zombie down; what is still going at the end is unfinished.
TEST_F(LevelProgressTest, RecordsEachLevelAndStand) {
  LevelProgress progress(app_.clock(), nullptr);
  engine::AdMediationSdk& ads = app_.scene().GetSystem<engine::AdMediationSdk>();
  // Ads are counted through the SDK's callbacks, so watching has to begin before the first one is
  // invoked.
  progress.WatchAds(ads);
  auto& zombie = app_.scene().CreateObject("Zombie").AddComponent<Game::Zombie::Enemy>();
  auto& alley = app_.scene().CreateObject("Stand_Alley").AddComponent<Game::CheckPointEnemy>();
  auto& gate = app_.scene().CreateObject("Stand_Gate").AddComponent<Game::CheckPointEnemy>();

  // The first value is the level that later changes are measured from: 10 to 8 to 7 is damage of 2
  // and 1, so 3 in all.
  Events::HpChanged(10);
  Events::GameStarted();
  // One second passes before the stand is reached and two more on it, which gives 3.0 s for the
  // level and 2.0 s for the stand.
  app_.RunFrames(4);
  Events::CheckPointAchieved(alley);
  app_.RunFrames(8);
  Events::HpChanged(8);
  Events::EnemyDead(zombie);
  // This drop comes before the stand is cleared, so the stand and the level both end up with 3
  // damage.
  Events::HpChanged(7);
  Events::CheckPointEnemyIsCleared(alley);
  Events::EnemyDead(zombie);  // after the stand: the level's, not the stand's
  Events::PointFinish();
  // The ad is shown after the first level has finished but before the next one starts, and it
  // still belongs to the first.
  ads.interstitialCallbacks().displayed.Invoke(engine::AdInfo{});
  Events::HpChanged(10);  // the next level fills the bar again
  Events::GameStarted();
  Events::CheckPointAchieved(gate);
  // Twenty frames are 5 s. The gate is never cleared, so it remains the current stand and its time
  // runs up to the moment the records are read.
  app_.RunFrames(20);
  EXPECT_EQ(progress.currentStand()->name, "Stand_Gate");

  // The level still being played is included, which is why there are two records after a single
  // finish.
  const std::vector<LevelRecord> levels = progress.levelRecords();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].result, "won");
  EXPECT_DOUBLE_EQ(levels[0].seconds, 3.0);
  EXPECT_EQ(levels[0].kills, 2);
  EXPECT_EQ(levels[0].damageTaken, 3);
  EXPECT_EQ(levels[0].adsShown, 1);
  ASSERT_EQ(levels[0].stands.size(), 1u);
  EXPECT_EQ(levels[0].stands[0].name, "Stand_Alley");
  EXPECT_TRUE(levels[0].stands[0].cleared);
  EXPECT_DOUBLE_EQ(levels[0].stands[0].seconds, 2.0);
  EXPECT_EQ(levels[0].stands[0].kills, 1);
  EXPECT_EQ(levels[0].stands[0].damageTaken, 3);
  EXPECT_EQ(levels[1].result, "unfinished");
  EXPECT_DOUBLE_EQ(levels[1].seconds, 5.0);
  ASSERT_EQ(levels[1].stands.size(), 1u);
  EXPECT_FALSE(levels[1].stands[0].cleared);
  EXPECT_DOUBLE_EQ(levels[1].stands[0].seconds, 5.0);
  EXPECT_EQ(progress.damageTaken(), 3);

  const nlohmann::json json = SummaryJson(CollectSummary(app_, 1, progress));
  ASSERT_EQ(json["levels"].size(), 2u);
  EXPECT_EQ(json["levels"][0]["stands"][0]["name"], "Stand_Alley");
  EXPECT_EQ(json["levels"][0]["damage_taken"], 3);
  EXPECT_EQ(json["levels"][1]["result"], "unfinished");
  EXPECT_EQ(json["damage_taken"], 3);
  EXPECT_EQ(json["ads_shown"], 1);
  EXPECT_TRUE(json["bot_skill"].is_null()) << "no bot played";
}

// A null stream turns off the lines but not the counting. The loss counts even though no
// GameStarted came before it.
TEST_F(LevelProgressTest, CountsWithoutAStream) {
  LevelProgress progress(app_.clock(), nullptr);
  Events::PlayerDead(app_.clock());
  EXPECT_EQ(progress.lost(), 1);
}

TEST_F(LevelProgressTest, SummaryOfARunWithoutTheGameHasNullGameFields) {
  LevelProgress progress(app_.clock(), nullptr);
  app_.RunFrames(4);
  Events::PointFinish();
  const RunSummary summary = CollectSummary(app_, 99, progress);
  const nlohmann::json json = SummaryJson(summary);
  EXPECT_EQ(json["frames"], 4);
  // Four frames of 0.25 s.
  EXPECT_EQ(json["game_time"], 1.0);
  EXPECT_EQ(json["seed"], 99);
  EXPECT_EQ(json["levels_won"], 1);
  EXPECT_EQ(json["levels_lost"], 0);
  for (const char* key : {"state", "catalogue_index", "level_number", "level_count", "level_loop",
                          "level_name", "coins", "player_health", "path_progress"}) {
    // The key must be known to exist before it is read, because operator[] on a const JSON object
    // does not allow a missing key. It also separates a field written as null from one left out.
    ASSERT_TRUE(json.contains(key)) << key;
    EXPECT_TRUE(json[key].is_null()) << key;
  }
}

TEST(RunSummaryTest, WritesEveryFieldAndReplacesTheFileWhole) {
  testsupport::TempFolder folder;
  RunSummary summary;
  summary.frames = 36000;
  summary.gameTime = 600.0;
  summary.levelsWon = 4;
  summary.enemiesKilled = 61;
  summary.shotsFired = 140;
  summary.criticalHits = 17;
  summary.limbsTorn = 23;
  summary.crawlers = 4;
  // The values go by position to state, catalogue_index, level_number, level_count and level_loop,
  // as the checks below show.
  summary.game = RunSummary::GameState{"Garage", 3, 4, 5, 1};
  summary.levelName = "Level 04";
  summary.coins = 280;
  summary.player = RunSummary::PlayerState{10, 100};
  const auto file = folder / "summary.json";
  // The file already has text in it, so a write that appended or left remains behind would make
  // the parse below fail.
  ASSERT_TRUE(engine::WriteFileAtomically(file, "old content").ok());
  ASSERT_TRUE(WriteSummary(summary, file).ok());

  engine::Result<std::string> text = engine::ReadFile(file);
  ASSERT_TRUE(text);
  const nlohmann::json json = nlohmann::json::parse(text.value());
  EXPECT_EQ(json["state"], "Garage");
  EXPECT_EQ(json["catalogue_index"], 3);
  EXPECT_EQ(json["level_number"], 4);
  EXPECT_EQ(json["level_count"], 5);
  EXPECT_EQ(json["level_loop"], 1);
  EXPECT_EQ(json["level_name"], "Level 04");
  EXPECT_EQ(json["coins"], 280);
  EXPECT_EQ(json["player_health"], 10);
  EXPECT_EQ(json["path_progress"], 100);
  EXPECT_EQ(json["levels_won"], 4);
  EXPECT_EQ(json["frames"], 36000);
  EXPECT_EQ(json["enemies_killed"], 61);
  EXPECT_EQ(json["shots_fired"], 140);
  EXPECT_EQ(json["critical_hits"], 17);
  EXPECT_EQ(json["limbs_torn"], 23);
  EXPECT_EQ(json["crawlers"], 4);

  // The parent folder does not exist and WriteSummary does not create it. The failure comes back
  // as a status whose text names the file.
  const engine::Status failed = WriteSummary(summary, folder / "missing" / "summary.json");
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find("summary.json"), std::string::npos) << failed.error();
}

}  // namespace
}  // namespace app
