#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "core/Controllers.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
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
    engine::Layers::SetName(6, "ChekPoint");
    engine::Layers::SetName(8, "Player");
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

  engine::AssetStore fixtures_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "tests/game/fixtures"};
};

}  // namespace Game::testing
