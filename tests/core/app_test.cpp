/*
 * Checks that App and Controllers hand out the very objects they were given, and that their
 * entries read as empty after a reset or once the target is destroyed. Other code reaches these
 * objects through the static entries, so a stale pointer there would be used unnoticed.
 */
#include <gtest/gtest.h>

#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/render/camera.h"
#include "game/AchievementPreset.h"
#include "game/GameController.h"
#include "game/LevelsData.h"
#include "tests/core/game_test_support.h"

namespace BaseCore {
namespace {

using testing::GameStateTest;

class AppTest : public GameStateTest {};

TEST_F(AppTest, InitGivesShortPathsToTheSameObjects) {
  engine::Camera& camera = app_.scene().CreateObject("Camera").AddComponent<engine::Camera>();
  engine::Transform& runtime = app_.scene().CreateObject("Runtime").transform();
  engine::Transform& canvas = app_.scene().CreateObject("RuntimeCanvas").transform();
  Settings settings;
  PlayerState state;
  Game::LevelsData levels;
  Game::AchievementPreset head, body;

  // No ad service is passed, so its path must read as null while the others are set.
  App::Init(&camera, &runtime, &canvas, {&head, &body}, &settings, &state, &levels, nullptr);

  EXPECT_EQ(App::Camera(), &camera);
  EXPECT_EQ(App::Runtime(), &runtime);
  EXPECT_EQ(App::RuntimeCanvas(), &canvas);
  EXPECT_EQ(App::Settings(), &settings);
  EXPECT_EQ(App::PlayerState(), &state);
  EXPECT_EQ(App::LevelsData(), &levels);
  EXPECT_EQ(App::AppLovinService(), nullptr);
  ASSERT_EQ(App::Achievements().size(), 2u);
  EXPECT_EQ(App::Achievements()[1].Get(), &body);
  EXPECT_EQ(App::SystemSettings(), &settings.System);
  EXPECT_EQ(App::VibrationSettings(), &settings.Vibrations);
  EXPECT_EQ(App::VisualSettings(), &settings.Visual);
  EXPECT_EQ(App::LogicSettings(), &settings.Logic);
  EXPECT_EQ(App::GameSettings(), &settings.Game);

  App::Reset();

  EXPECT_EQ(App::Camera(), nullptr);
  EXPECT_EQ(App::Settings(), nullptr);
  // This path leads to a part of Settings, so it must be null too and not an address worked out
  // from a null pointer.
  EXPECT_EQ(App::SystemSettings(), nullptr);
  EXPECT_TRUE(App::Achievements().empty());
}

// The 30 s before Init would already satisfy the spacing if it counted from clock zero. Counted
// from Init, the answer is no at 0 s and yes at 25.5 s.
TEST_F(AppTest, InitStartsTheInterstitialSpacingFromNow) {
  app_.RunSeconds(30.0);
  App::Init(nullptr, nullptr, nullptr, {}, nullptr, nullptr, nullptr, nullptr);
  EXPECT_FALSE(App::CanShowAnAd());
  app_.RunSeconds(25.5);
  EXPECT_TRUE(App::CanShowAnAd());
}

TEST_F(AppTest, PathsReadAsEmptyOnceTheirTargetIsGone) {
  // Held by pointer so that it can be destroyed in the middle of the test, while App still refers
  // to it.
  auto settings = std::make_unique<Settings>();
  auto& game = app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  App::Init(nullptr, nullptr, nullptr, {}, settings.get(), nullptr, nullptr, nullptr);
  Controllers::Game = &game;

  settings.reset();
  app_.scene().Destroy(game.gameObject());
  // The destroyed object is gone only after a frame, so the entry is checked after this.
  app_.RunFrame();

  EXPECT_EQ(App::Settings(), nullptr);
  EXPECT_EQ(App::GameSettings(), nullptr);
  EXPECT_FALSE(Controllers::Game);
}

// The controller is still alive here, so the entry is emptied by Reset and not by the loss of its
// target.
TEST_F(AppTest, ControllersResetEmptiesEveryEntry) {
  Controllers::Game = &app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  Controllers::Reset();
  EXPECT_FALSE(Controllers::Game);
}

}  // namespace
}  // namespace BaseCore
