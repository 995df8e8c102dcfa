#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/PlayerMover.h"
#include "tests/core/game_test_support.h"

namespace Game::testing {

// A scene with the player of tests/game/fixtures/player.json registered as the game controller
// would, and levels created from templates the way the level creation does.
class LevelSceneTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    // The project's layers and collision matrix, as the game's scene runs with them.
    engine::AssetStore project(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets");
    engine::Result<engine::ProjectSettings*> settings =
        project.Load<engine::ProjectSettings>("project_settings.json");
    ASSERT_TRUE(settings.ok()) << settings.error();
    engine::Status applied =
        settings.value()->Apply(app_.scene().GetSystem<engine::PhysicsWorld>());
    ASSERT_TRUE(applied.ok()) << applied.error();
    game_ = &app_.scene().CreateObject("GameController").AddComponent<GameController>();
    game_->IsInitiation = true;
    // Only its state is read here; the level sequence it runs needs the whole scene.
    game_->SetEnabled(false);
    // Starting a level reports the selected weapon.
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, nullptr, &playerState_, nullptr, nullptr);
    BaseCore::Controllers::Game = game_;
  }

  void TearDown() override {
    GameStateTest::TearDown();
    engine::Layers::ResetNames();
  }

  engine::GameObject& Template(engine::AssetStore& store, const std::string& path) {
    engine::Result<engine::GameObject*> root = store.Template(path);
    if (!root) {
      ADD_FAILURE() << root.error();
      std::abort();
    }
    return *root.value();
  }

  Player& CreatePlayer(const std::string& path = "player.json") {
    engine::GameObject& copy = app_.scene().Instantiate(Template(fixtures_, path));
    Player& player = *copy.GetComponent<Player>();
    BaseCore::Controllers::Player = &player;
    return player;
  }

  Level& CreateLevel(engine::AssetStore& store, const std::string& path,
                     const std::function<void()>& callback = {}) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(store, path));
    Level& level = *copy.GetComponent<Level>();
    BaseCore::Controllers::Level = &level;
    level.Initiation(false, callback);
    return level;
  }

  // Runs frames until `done` holds; false when `maxSeconds` of game time pass first.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const float end = app_.scene().clock().time() + maxSeconds;
    while (!done()) {
      if (app_.scene().clock().time() > end) return false;
      app_.RunFrame();
    }
    return true;
  }

  float Now() { return app_.scene().clock().time(); }

  GameController* game_ = nullptr;
  BaseCore::PlayerState playerState_;
  engine::AssetStore fixtures_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "tests/game/fixtures"};
};

}  // namespace Game::testing
