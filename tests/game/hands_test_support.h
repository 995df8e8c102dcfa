/*
 * Loads the shipped player state and publishes it, with a new Level, through the App and
 * Controllers globals, so derived fixtures must run this SetUp before creating objects that read
 * them.
 */
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/data/asset_store.h"
#include "game/Level.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/level_test_support.h"

namespace Game::testing {

// A scene with the fixture player, the shipped weapons and a current level of the given kind.
class HandsSceneTest : public LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    engine::Result<BaseCore::PlayerState*> state =
        shipped_.Load<BaseCore::PlayerState>("settings/player_state.json");
    ASSERT_TRUE(state.ok()) << state.error();
    state_ = state.value();
    // Only the player state is supplied, so tests on this fixture cannot rely on the other App
    // services.
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, nullptr, state_, nullptr, nullptr);
    level_ = &app_.scene().CreateObject("Level").AddComponent<Level>();
    BaseCore::Controllers::Level = level_;
  }

  Weapon::WeaponPresets& WeaponOf(BaseCore::WeaponType type) {
    // The enum value is the index, so AllWeapons must keep the order of WeaponType.
    return *state_->AllWeapons()[static_cast<size_t>(type)];
  }

  engine::AssetStore shipped_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
  BaseCore::PlayerState* state_ = nullptr;
  Level* level_ = nullptr;
};

}  // namespace Game::testing
