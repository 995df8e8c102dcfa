#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/data/asset_store.h"
#include "engine/services/analytics_sdk.h"
#include "engine/storage/prefs.h"
#include "engine/storage/save_file.h"
#include "game/GameController.h"
#include "support/temp_folder.h"

namespace BaseCore::testing {

using TempFolder = testsupport::TempFolder;

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Puts the game controller at one-based level `number`, as a run saved there would start.
inline void PlaceAtLevel(::Game::GameController& game, int number) {
  Platform::Prefs().SetInt("level_number", number - 1);
  game.LoadLevelPosition();
}

struct LogLine {
  engine::LogLevel level;
  std::string text;
};

// The frame time of a test's application: 1/60 s unless the test sets another between frames.
struct AdjustableFrameTime : engine::TimeSource {
  float seconds = 1.0f / 60.0f;
  float NextFrameDelta() override { return seconds; }
};

// One run of the game's persistence over a temporary data folder: the preference store, the
// save files and the analytics SDK the static classes reach, and an application whose game
// clock they read. Every static of the game starts and ends empty.
class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStatics();
    OpenStore();
    saveFiles_ = std::make_unique<engine::SaveFiles>(folder_.path());
    analytics_ = std::make_unique<engine::AnalyticsSdk>(folder_.path());
    Platform::SetSaveFiles(saveFiles_.get());
    Platform::SetAnalyticsSdk(analytics_.get());
    Platform::SetGameClock(&app_.scene().clock());
    engine::SetLogSink([this](engine::LogLevel level, std::string_view text) {
      log_.push_back({level, std::string(text)});
    });
  }

  void TearDown() override {
    engine::ResetLogSink();
    ResetStatics();
  }

  static void ResetStatics() {
    App::Reset();
    Controllers::Reset();
    Events::ResetAll();
    Platform::Reset();
  }

  // A new store over the same folder, as after a restart of the application: only what was
  // saved to disk comes back.
  void OpenStore() {
    prefs_ = std::make_unique<engine::PreferenceStore>(folder_.path());
    Platform::SetPrefs(prefs_.get());
  }
  void Restart() {
    ASSERT_TRUE(prefs_->Save().ok());
    OpenStore();
  }

  // The analytics lines written so far, each with its newline.
  std::string AnalyticsText() {
    EXPECT_TRUE(analytics_->Flush());
    return ReadText(folder_.path() / engine::AnalyticsSdk::kFileName);
  }

  bool Logged(engine::LogLevel level, std::string_view part) const {
    for (const LogLine& line : log_)
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
  }
  int CountLogged(std::string_view part) const {
    int count = 0;
    for (const LogLine& line : log_)
      if (line.text.find(part) != std::string::npos) ++count;
    return count;
  }

  engine::PreferenceStore& prefs() { return *prefs_; }

  // Writes an authored file under the test's assets folder and loads it as the game would.
  template <class T>
  T& LoadAsset(const std::string& path, const std::string& text) {
    WriteText(assetsRoot_ / path, text);
    engine::Result<T*> loaded = assets_.Load<T>(path);
    if (!loaded) {
      ADD_FAILURE() << loaded.error();
      std::abort();
    }
    return *loaded.value();
  }

  // A small weapon: every parameter has two levels of 2 and 3 steps priced 10, 20 and then
  // 30, 40, 50, and bonuses of 1 and 3 to its statistic.
  static std::string WeaponJson(std::string_view type, std::string_view name, int first, int last,
                                bool open) {
    auto param = [](std::string_view paramType, std::string_view bonus) {
      return std::string(R"({"type": ")") + std::string(paramType) +
             R"(", "_level": 2, "_maxLevel": 3, "_maxProgress": 20, "_basicProgress": 5,
                 "levelCondition": [{"need": 0, "has": 0, "price": []},
                                    {"need": 2, "has": 0, "price": [10, 20]},
                                    {"need": 3, "has": 0, "price": [30, 40, 50]}],
                 "shootingParam": [{}, {")" +
             std::string(bonus) + R"(": 1}, {")" + std::string(bonus) + R"(": 3}]})";
    };
    const std::string flag = open ? "true" : "false";
    return std::string(R"({"asset": "WeaponPresets", "fields": {"IsOpen": )") + flag +
           R"(, "IsReceived": )" + flag + R"(, "intervalProgress": [)" + std::to_string(first) +
           ", " + std::to_string(last) + R"(],
        "_settingsBase": {"amountShots": 6, "amountBuckshot": 1, "damage": 10, "radiusRange": 20,
                          "radiusRangeBig": 40, "maxDistance": 50, "timeBetweenShots": 0.3,
                          "timeReload": 1.5, "durationAnimReload": 1},
        "nameWeapon": ")" +
           std::string(name) + R"(", "type": ")" + std::string(type) + R"(", "maxLevel": 3,
        "weaponParams": [)" +
           param("DAMAGE", "damage") + ", " + param("RELOAD", "timeReload") + ", " +
           param("ACCURACY", "radiusRange") + "]}}";
  }

  TempFolder folder_;
  std::filesystem::path assetsRoot_ = folder_.path() / "assets";
  engine::AssetStore assets_{assetsRoot_};
  AdjustableFrameTime* frameTime_ = new AdjustableFrameTime();  // owned by app_
  engine::Application app_{std::unique_ptr<engine::TimeSource>(frameTime_)};
  std::unique_ptr<engine::PreferenceStore> prefs_;
  std::unique_ptr<engine::SaveFiles> saveFiles_;
  std::unique_ptr<engine::AnalyticsSdk> analytics_;
  std::vector<LogLine> log_;
};

}  // namespace BaseCore::testing
