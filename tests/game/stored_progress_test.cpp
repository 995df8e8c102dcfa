// Whatever a player's own data folder holds, and however an authored file is cut short, the game
// starts (or refuses to, naming the file and the field) and keeps the progress it can.

#include <sys/stat.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_file.h"
#include "game/GameController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/game_run_support.h"

namespace Game {
namespace {

using BaseCore::App;
namespace fs = std::filesystem;

class StoredProgressTest : public testing::GameRunTest {
 protected:
  // A data folder as an earlier run of this build left it: the version and these int keys.
  void SaveEarlierRun(const std::vector<std::pair<std::string, int32_t>>& ints, float coins) {
    engine::PreferenceStore prefs(data_);
    prefs.SetString("version", "0.1.0");
    prefs.SetFloat("Coins", coins);
    for (const auto& [key, value] : ints)
      prefs.SetInt(key, value);
    ASSERT_TRUE(prefs.Save().ok());
  }

  void StartAndWaitForTheLevel() {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation && BaseCore::Controllers::Level; }, 5.0));
  }

  // The boot's error for authored data changed by `edit`, or "" when it starts.
  std::string StartError() {
    app_ =
        std::make_unique<engine::Application>(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
    engine::Result<std::unique_ptr<BaseCore::GameBoot>> boot =
        BaseCore::GameBoot::Start(*app_, {assets_, data_});
    std::string error = boot ? std::string() : boot.error();
    boot = engine::Result<std::unique_ptr<BaseCore::GameBoot>>::Failure("done");
    app_.reset();
    return error;
  }

  int32_t SavedWeaponInt(const std::string& key) {
    engine::SaveFiles files(data_);
    return files.LoadInt(key, "data/" + key + ".json").value_or(-99);
  }

  Weapon::WeaponPresets& Pistol() { return *App::PlayerState()->AllWeapons()[1]; }
};

// A stored catalogue index outside the catalogue of six comes back into it: past the end it goes
// on from the repeat point, as winning the last level does; below it from the start. The rest
// of the progress stays.
TEST_F(StoredProgressTest, ALevelPositionOutsideTheCatalogueIsBroughtBackIntoIt) {
  struct Case {
    int32_t stored;
    int expected;
  };
  const Case cases[] = {{-1, 0},      {6, 3},       {7, 3},       {100, 3},
                        {1000000, 3}, {INT_MIN, 0}, {INT_MAX, 3}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    UseShortCatalogue("ssssss");
    fs::remove_all(data_);
    fs::create_directories(data_);
    SaveEarlierRun({{"Level", c.stored}, {"level_number", 40}}, 1040.0f);

    StartAndWaitForTheLevel();
    EXPECT_EQ(Game().CurrentLevel(), c.expected);
    EXPECT_EQ(Game().LevelNumber(), 40);
    EXPECT_EQ(App::PlayerState()->AmountCoins(), 1040.0f);
    Stop();
  }
}

TEST_F(StoredProgressTest, ASkinOutsideTheSkinsIsTheFirstSkin) {
  for (int32_t stored : {-1, 6, 1000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(stored);
    UseShortCatalogue("ss");
    fs::remove_all(data_);
    fs::create_directories(data_);
    SaveEarlierRun({{"IdSkinLevel", stored}, {"StageProgress", 2}}, 0.0f);

    StartAndWaitForTheLevel();
    EXPECT_EQ(App::PlayerState()->idSkinLevel, 0);
    EXPECT_EQ(App::PlayerState()->stageProgress, 2);
    Stop();
  }
}

// Counters at the edge of the int range stop there instead of overflowing; counters below their
// range start over.
TEST_F(StoredProgressTest, CountersAtTheEdgeOfTheirRangeSaturate) {
  UseShortCatalogue("ss");
  SaveEarlierRun({{"level_number", INT_MAX},
                  {"level_count", INT_MAX},
                  {"level_loop", INT_MAX},
                  {"StageProgress", INT_MAX}},
                 0.0f);
  StartAndWaitForTheLevel();
  EXPECT_EQ(Game().LevelNumber(), GameController::kMaxLevelNumber);
  EXPECT_EQ(Game().CurrentLevelNumber(), INT_MAX);
  EXPECT_EQ(App::PlayerState()->stageProgress, App::PlayerState()->stageLength - 1);

  Game().StartGame();
  Game().NextLevel();
  Game().NextLevel();
  EXPECT_EQ(Game().LevelCount(), INT_MAX);
  EXPECT_EQ(Game().LevelNumber(), GameController::kMaxLevelNumber);
  EXPECT_EQ(Game().LevelLoop(), INT_MAX);
  BaseCore::Events::ProgressLevelSkinChanged(true);
  EXPECT_EQ(App::PlayerState()->stageProgress, 0);
  Stop();

  SaveEarlierRun({{"level_number", -3}, {"level_count", -1}, {"level_loop", 0}}, 0.0f);
  StartAndWaitForTheLevel();
  EXPECT_EQ(Game().LevelNumber(), 0);
  EXPECT_EQ(Game().LevelCount(), 0);
  EXPECT_EQ(Game().LevelLoop(), 1);
}

TEST_F(StoredProgressTest, ACatalogueThatCannotHoldItsRepeatPointIsRefused) {
  UseShortCatalogue("ss");
  SetRepeatPoint(2);
  const std::string error = StartError();
  EXPECT_NE(error.find("settings/settings.json: /fields/Game/_numberRepeatLevel"),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("settings/levels_data.json holds 2 levels"), std::string::npos) << error;
}

// Removes the first member called `name` anywhere in `j`; false when there is none.
bool EraseMember(nlohmann::json& j, const std::string& name) {
  if (j.is_object()) {
    if (j.erase(name) > 0) return true;
    for (auto& [key, value] : j.items())
      if (EraseMember(value, name)) return true;
  }
  if (j.is_array())
    for (nlohmann::json& element : j)
      if (EraseMember(element, name)) return true;
  return false;
}

TEST_F(StoredProgressTest, MissingRequiredLinksStopStartUpNamingTheFileAndThePointer) {
  struct Case {
    const char* file;
    const char* member;
    const char* expected;
  };
  const Case cases[] = {
      {"settings/settings.json", "Game", "settings/settings.json: /fields/Game/prefabGarage"},
      {"game/level_skins.json", "_materialWorld", "/fields/_materialWorld: is required"},
      {"ui/checkpoint_start.json", "_canvasGroup", "/fields/_canvasGroup: is required"},
      {"scenes/game.json", "_buttonLevelMeleeCombat", "/fields/_buttonLevelMeleeCombat"},
      {"settings/levels_data.json", "prefab", "/fields/_allLevels/0/prefab: is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path file = assets_ / c.file;
    const std::string original = BaseCore::testing::ReadText(file);
    nlohmann::json document = nlohmann::json::parse(original);
    ASSERT_TRUE(EraseMember(document, c.member));
    BaseCore::testing::WriteText(file, document.dump(2));

    const std::string error = StartError();
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    BaseCore::testing::WriteText(file, original);
  }
  EXPECT_EQ(StartError(), "");
}

// Losing prefs.json (deleted, corrupt, replaced by a folder or a FIFO) makes a first start, but
// the weapon saves beside it are intact progress and stay as they were.
TEST_F(StoredProgressTest, LostPreferencesKeepTheWeaponSaves) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> losses = {
      {"deleted", [](const fs::path& prefs) { fs::remove(prefs); }},
      {"corrupt", [](const fs::path& prefs) { BaseCore::testing::WriteText(prefs, "{\"ver"); }},
      {"a folder",
       [](const fs::path& prefs) {
         fs::remove(prefs);
         fs::create_directory(prefs);
       }},
      {"a FIFO",
       [](const fs::path& prefs) {
         fs::remove(prefs);
         ASSERT_EQ(mkfifo(prefs.c_str(), 0644), 0);
       }},
  };
  for (const auto& [how, lose] : losses) {
    SCOPED_TRACE(how);
    UseShortCatalogue("ss");
    fs::remove_all(data_);
    fs::create_directories(data_);
    StartAndWaitForTheLevel();
    app_->RunSeconds(2.5);  // past the second reset of a first start
    Pistol().openProgress = 3;
    Pistol().IsOpen = true;
    App::PlayerState()->SaveWeapons();
    Stop();
    lose(data_ / "prefs.json");

    StartAndWaitForTheLevel();
    EXPECT_TRUE(App::Settings()->IsFirstStart());
    EXPECT_EQ(Pistol().openProgress, 3);
    app_->RunSeconds(2.5);
    EXPECT_EQ(Pistol().openProgress, 3);
    EXPECT_TRUE(Pistol().IsOpen);
    Stop();
    EXPECT_EQ(SavedWeaponInt("PistolOpenProgress"), 3);
    EXPECT_FALSE(fs::exists(data_ / "data/PistolOpenProgress.json.reset"));
  }
}

// Another build's version, or entries without any version, reset the progress, as a new
// version must; the old preferences and weapon files are kept aside first, once, so a reset never
// destroys progress for good, and one line says why and where they went.
TEST_F(StoredProgressTest, AResetKeepsTheOldPreferencesAndWeaponFilesAside) {
  struct Case {
    const char* what;
    std::function<void(engine::PreferenceStore&)> change;
    std::string reason;
  };
  const Case cases[] = {
      {"another version",
       [](engine::PreferenceStore& prefs) { prefs.SetString("version", "0.0.9"); },
       "the stored version \"0.0.9\" is not this build's"},
      {"no version", [](engine::PreferenceStore& prefs) { prefs.DeleteKey("version"); },
       "no version was stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data_);
    fs::create_directories(data_);
    UseShortCatalogue("ss");
    StartAndWaitForTheLevel();
    app_->RunSeconds(2.5);
    Pistol().openProgress = 3;
    App::PlayerState()->AddCoins(250);
    App::PlayerState()->SaveWeapons();
    Stop();
    {
      engine::PreferenceStore prefs(data_);
      c.change(prefs);
      ASSERT_TRUE(prefs.Save().ok());
    }
    const std::string before = BaseCore::testing::ReadText(data_ / "prefs.json");

    std::vector<std::string> warnings;
    engine::SetLogSink([&](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    StartAndWaitForTheLevel();
    app_->RunSeconds(2.5);
    engine::ResetLogSink();
    EXPECT_EQ(Pistol().openProgress, 0);
    EXPECT_EQ(App::PlayerState()->AmountCoins(), 0.0f);
    Stop();

    EXPECT_EQ(SavedWeaponInt("PistolOpenProgress"), 0);
    engine::SaveFiles files(data_);
    EXPECT_EQ(
        files.LoadInt("PistolOpenProgress", "data/PistolOpenProgress.json.reset").value_or(-99), 3);
    EXPECT_FALSE(fs::exists(data_ / "data/PistolOpenProgress.json.reset.1"));
    EXPECT_EQ(BaseCore::testing::ReadText(data_ / "prefs.json.reset"), before);
    EXPECT_FALSE(fs::exists(data_ / "prefs.json.reset.1"));
    int resetLines = 0;
    for (const std::string& warning : warnings) {
      EXPECT_EQ(warning.find("no preferences were found"), std::string::npos) << warning;
      if (warning.find("progress reset") == std::string::npos) continue;
      ++resetLines;
      EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
      EXPECT_NE(warning.find((data_ / "prefs.json.reset").string()), std::string::npos) << warning;
      EXPECT_NE(warning.find(".reset beside them"), std::string::npos) << warning;
    }
    EXPECT_EQ(resetLines, 1);
  }
}

// One entry of prefs.json that does not decode costs that entry, never the progress beside it;
// a damaged version is taken as this build's.
TEST_F(StoredProgressTest, AnEntryThatDoesNotDecodeCostsOnlyThatEntry) {
  for (const char* damaged : {"Vibra", "version"}) {
    SCOPED_TRACE(damaged);
    fs::remove_all(data_);
    fs::create_directories(data_);
    UseShortCatalogue("ss");
    StartAndWaitForTheLevel();
    app_->RunSeconds(2.5);
    App::PlayerState()->AddCoins(250);
    Stop();
    nlohmann::json prefs = nlohmann::json::parse(BaseCore::testing::ReadText(data_ / "prefs.json"));
    prefs[damaged] = {{"bool", true}};
    BaseCore::testing::WriteText(data_ / "prefs.json", prefs.dump());

    StartAndWaitForTheLevel();
    EXPECT_FALSE(App::Settings()->IsFirstStart());
    EXPECT_EQ(App::PlayerState()->AmountCoins(), 250.0f);
    EXPECT_TRUE(fs::exists(data_ / "prefs.json.corrupt"));
    Stop();
  }
}

// Coins below 0 in the preferences load as 0.
TEST_F(StoredProgressTest, CoinsBelowZeroLoadAsZero) {
  UseShortCatalogue("ss");
  SaveEarlierRun({}, -99999.0f);
  StartAndWaitForTheLevel();
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 0.0f);
}

}  // namespace
}  // namespace Game
