#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameBoot.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"
#include "game/CheckPoint.h"
#include "game/GameController.h"
#include "game/Player.h"
#include "support/temp_folder.h"
#include "tests/core/game_test_support.h"

namespace Game::testing {

// The whole game as start-up builds it from the scene file, over a copy of the game's assets
// whose level catalogue a test may replace, and a data folder that outlives restarts.
class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path source = std::filesystem::path(GRAVERUN_SOURCE_DIR);
    std::filesystem::copy(source / "assets", assets_, std::filesystem::copy_options::recursive);
    for (const char* level : {"Level_Short.json", "Level_Short_Melee.json"})
      std::filesystem::copy_file(source / "tests/game/fixtures/levels" / level,
                                 assets_ / "levels" / level);
    std::filesystem::create_directories(data_);
  }

  void TearDown() override { Stop(); }

  // A catalogue of the short fixture levels; "m" marks a melee level, anything else a shooting
  // level, e.g. "smss".
  void UseShortCatalogue(std::string_view kinds) {
    std::string entries;
    for (size_t i = 0; i < kinds.size(); ++i) {
      if (i > 0) entries += ", ";
      const char* file =
          kinds[i] == 'm' ? "levels/Level_Short_Melee.json" : "levels/Level_Short.json";
      const char* kind = kinds[i] == 'm' ? "MeleeCombat" : "Shooting";
      entries += R"({"index": )" + std::to_string(i) + R"(, "prefab": {"asset": ")" + file +
                 R"("}, "GameType": ")" + kind + "\"}";
    }
    BaseCore::testing::WriteText(
        assets_ / "settings/levels_data.json",
        R"({"asset": "LevelsData", "fields": {"_allLevels": [)" + entries + "]}}");
    // The authored repeat point (3) must be a level of the catalogue; shorter ones repeat whole.
    if (kinds.size() <= 3) SetRepeatPoint(0);
  }

  void SetRepeatPoint(int index) {
    const std::filesystem::path file = assets_ / "settings/settings.json";
    std::string text = BaseCore::testing::ReadText(file);
    const std::string key = "\"_numberRepeatLevel\": ";
    const size_t at = text.find(key) + key.size();
    text.replace(at, text.find_first_of(",}\n", at) - at, std::to_string(index));
    BaseCore::testing::WriteText(file, text);
  }

  // Starts the game as a fresh process would.
  void Start() {
    app_ =
        std::make_unique<engine::Application>(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
    engine::Result<std::unique_ptr<BaseCore::GameBoot>> boot =
        BaseCore::GameBoot::Start(*app_, {assets_, data_});
    ASSERT_TRUE(boot) << boot.error();
    boot_ = std::move(boot).value();
  }

  // Ends the run the way closing the game does.
  void Stop() {
    if (!boot_) return;
    app_->Quit();
    boot_.reset();
    app_.reset();
  }

  // Ends the run as a killed process ends: no quit, nothing more is saved.
  void Kill() {
    if (!boot_) return;
    boot_.reset();
    app_.reset();
  }

  void Restart() {
    Stop();
    Start();
  }

  GameController& Game() { return *BaseCore::Controllers::Game; }
  double Now() { return app_->scene().clock().time(); }

  // Runs frames until the game controller is initiated and its first level is built.
  bool RunUntilFirstLevelBuilt() {
    return RunUntil([&] { return Game().IsInitiation && !GameController::IsLevelCreated; }, 5.0);
  }

  // Runs frames until `done` holds; false when `maxSeconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = Now() + maxSeconds;
    while (!done()) {
      if (Now() > end) return false;
      app_->RunFrame();
    }
    return true;
  }

  // A finger down and up at a screen point, one frame each, as the window sends a click.
  void Tap(glm::vec2 point) {
    engine::Input& input = app_->scene().GetSystem<engine::Input>();
    input.FeedMouseButton(true, point);
    app_->RunFrame();
    input.FeedMouseButton(false, point);
    app_->RunFrame();
  }

  // The active object with that name; null when none is up.
  engine::GameObject* Active(std::string_view name) {
    engine::GameObject* found = app_->scene().Find(name);
    return found && found->activeInHierarchy() ? found : nullptr;
  }
  // Taps the centre of the active object with that name; false when none is up.
  bool TapButton(std::string_view name) {
    engine::GameObject* button = Active(name);
    if (!button) return false;
    const engine::Rect rect = button->GetComponent<engine::RectTransform>()->GetScreenRect();
    Tap(rect.min() + rect.size() * 0.5f);
    return true;
  }

  // From the start touch to the win: starts the level and taps through its doors.
  bool PlayToFinish(double maxSeconds) {
    bool finished = false;
    BaseCore::Events::PointFinish.Subscribe(this, [&] { finished = true; });
    Tap({270.0f, 480.0f});
    const bool reached = RunUntil(
        [&] {
          const Player* player = BaseCore::Controllers::Player.Get();
          const CheckPoint* point = player ? player->CurrentCheckPoint() : nullptr;
          if (player && player->IsBlockRotations && point &&
              point->Type() == BaseCore::CheckPointType::DestructibleDoor)
            Tap({270.0f, 480.0f});
          return finished;
        },
        maxSeconds);
    BaseCore::Events::PointFinish.Unsubscribe(this);
    return reached;
  }

  std::string AnalyticsText() {
    if (boot_) boot_->analytics().Flush();
    return BaseCore::testing::ReadText(data_ / "analytics.jsonl");
  }

  testsupport::TempFolder folder_;
  std::filesystem::path assets_ = folder_.path() / "assets";
  std::filesystem::path data_ = folder_.path() / "data";
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<BaseCore::GameBoot> boot_;
};

}  // namespace Game::testing
