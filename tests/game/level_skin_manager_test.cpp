/*
 * Checks how the world's skin advances as levels are completed and which levels the progress strip
 * shows. The fixture builds a material and a manager template from JSON and publishes a
 * PlayerState through App. The tests then raise ProgressLevelSkinChanged or call the manager, and
 * read the result from that state, the material's offset, the preferences and the widget's update
 * count. One test repeats the offset check on the game's authored assets. The strip test needs no
 * scene and compares StageIndexes with a plain walk of the play order.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Const.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/render/material.h"
#include "game/LevelSkinManager.h"
#include "game/ui/UILevelProgress.h"
#include "tests/core/game_test_support.h"

namespace Game {
namespace {

using BaseCore::Const;
using BaseCore::Events;

// Six skins side by side along the texture's width, with icons named after them.
class LevelSkinManagerTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    BaseCore::App::Init(nullptr, nullptr, nullptr, {}, nullptr, &state_, nullptr, nullptr);
    // The template below names the same material path, so an offset set by the manager has to show
    // up on this instance.
    world_ = &LoadAsset<engine::Material>(
        "materials/world.json", R"({"asset": "Material", "fields": {"shader": "world"}})");
    BaseCore::testing::WriteText(assetsRoot_ / "skins.json", R"({"template": {"name": "Skins",
      "components": [{"type": "LevelSkinManager", "fields": {
        "_materialWorld": {"asset": "materials/world.json"},
        "_offsetSkins": [[0, 0], [0.1, 0], [0.2, 0], [0.3, 0], [0.4, 0], [0.5, 0]],
        "_iconsProgress": ["skin0", "skin1", "skin2", "skin3", "skin4", "skin5"],
        "_uiLevelProgress": {"path": "Progress"}}}],
      "children": [{"name": "Progress", "components": [{"type": "UILevelProgress"}]}]}})");
    engine::Result<engine::GameObject*> authored = assets_.Template("skins.json");
    ASSERT_TRUE(authored) << authored.error();
    engine::GameObject& skins = app_.scene().Instantiate(*authored.value(), nullptr);
    manager_ = skins.GetComponent<LevelSkinManager>();
    progress_ = skins.GetComponentInChildren<UI::UILevelProgress>();
    app_.RunFrame();
  }

  // Half a second per level outlasts the delayed widget update after a skin change, so the update
  // count has caught up when this returns.
  void CompleteNormalLevels(int count) {
    for (int i = 0; i < count; ++i) {
      Events::ProgressLevelSkinChanged(true);
      app_.RunSeconds(0.5f);
    }
  }

  BaseCore::PlayerState state_;
  engine::Material* world_ = nullptr;
  LevelSkinManager* manager_ = nullptr;
  UI::UILevelProgress* progress_ = nullptr;
};

// Five completed levels make one stage. The first four only move the counter in memory, which is
// why no preference key exists yet; the fifth sets the counter back to 0, moves the skin from 0 to
// 1 and stores both.
TEST_F(LevelSkinManagerTest, TheFifthNormalLevelSwitchesToTheNextSkinAndStoresIt) {
  CompleteNormalLevels(4);
  EXPECT_EQ(state_.stageProgress, 4);
  EXPECT_EQ(state_.idSkinLevel, 0);
  EXPECT_EQ(world_->mainTextureOffset(), glm::vec2(0.0f));
  EXPECT_FALSE(prefs().HasKey(Const::PREFS_STAGE_PROGRESS));
  EXPECT_EQ(progress_->Updates(), 4);

  Events::ProgressLevelSkinChanged(true);
  EXPECT_EQ(state_.stageProgress, 0);
  EXPECT_EQ(state_.idSkinLevel, 1);
  EXPECT_EQ(world_->mainTextureOffset(), glm::vec2(0.1f, 0.0f));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs().GetInt(Const::PREFS_STAGE_PROGRESS, -1), 0);
  EXPECT_EQ(prefs().GetInt(Const::PREFS_ID_SKIN_LEVEL, -1), 1);
  EXPECT_EQ(manager_->GetIconCurrentLevel(), "skin1");
  // The widget hears of the new stage once the new look has shown for a moment.
  app_.RunSeconds(0.3f);
  EXPECT_EQ(progress_->Updates(), 4);
  app_.RunSeconds(0.2f);
  EXPECT_EQ(progress_->Updates(), 5);
}

// Twenty-five levels are five full stages, so the skin stands at 5, the last of six, and the next
// icon already wraps to skin0. Five more levels carry the skin itself back to 0.
TEST_F(LevelSkinManagerTest, TheSixthStageWrapsToTheFirstSkin) {
  CompleteNormalLevels(25);
  EXPECT_EQ(state_.idSkinLevel, 5);
  EXPECT_EQ(manager_->GetIconNextLevel(), "skin0");
  CompleteNormalLevels(5);
  EXPECT_EQ(state_.idSkinLevel, 0);
  EXPECT_EQ(world_->mainTextureOffset(), glm::vec2(0.0f));
  EXPECT_EQ(prefs().GetInt(Const::PREFS_ID_SKIN_LEVEL, -1), 0);
  EXPECT_EQ(manager_->GetIconNextLevel(), "skin1");
}

TEST_F(LevelSkinManagerTest, ReapplyingChangesNoCounterAndShowsTheCurrentSkin) {
  state_.idSkinLevel = 3;
  state_.stageProgress = 2;
  // Passing false asks for a refresh: the look and the widget follow the values set by hand above,
  // and the widget is updated without any time passing.
  Events::ProgressLevelSkinChanged(false);
  EXPECT_EQ(state_.idSkinLevel, 3);
  EXPECT_EQ(state_.stageProgress, 2);
  EXPECT_EQ(world_->mainTextureOffset(), glm::vec2(0.3f, 0.0f));
  EXPECT_EQ(progress_->Updates(), 1);
}

TEST_F(LevelSkinManagerTest, AResetShowsTheFirstSkinAtOnce) {
  state_.idSkinLevel = 4;
  state_.stageProgress = 3;
  manager_->ResetProgress();
  EXPECT_EQ(state_.idSkinLevel, 0);
  EXPECT_EQ(state_.stageProgress, 0);
  EXPECT_EQ(world_->mainTextureOffset(), glm::vec2(0.0f));
  EXPECT_EQ(manager_->GetIconCurrentLevel(), "skin0");
  EXPECT_EQ(progress_->Updates(), 1);
}

TEST_F(LevelSkinManagerTest, ADestroyedManagerNoLongerListens) {
  app_.scene().Destroy(manager_->gameObject());
  // The frame lets the destruction finish before the event is raised. A manager still subscribed
  // would raise stageProgress to 1.
  app_.RunFrame();
  Events::ProgressLevelSkinChanged(true);
  EXPECT_EQ(state_.stageProgress, 0);
}

// The game's own skins: one look per skin across the world texture, an icon for each.
TEST(LevelSkinsAuthoredTest, TheGameSkinsShiftTheWorldTextureOneLookAtATime) {
  engine::AssetStore assets(std::string(GRAVERUN_SOURCE_DIR) + "/assets");
  engine::Result<engine::GameObject*> authored = assets.Template("game/level_skins.json");
  ASSERT_TRUE(authored) << authored.error();
  engine::Result<engine::Material*> world = assets.Load<engine::Material>("materials/world.json");
  ASSERT_TRUE(world) << world.error();
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
  BaseCore::PlayerState state;
  BaseCore::App::Init(nullptr, nullptr, nullptr, {}, nullptr, &state, nullptr, nullptr);
  LevelSkinManager& manager =
      *app.scene().Instantiate(*authored.value(), nullptr).GetComponent<LevelSkinManager>();
  for (int id = 0; id < state.maxSkins; ++id) {
    manager.SwitchLocationSkin(id);
    // The offset is checked before the state takes the new id, so it has to follow the argument.
    // Six looks share the width: id 3 gives 0.5.
    EXPECT_NEAR(world.value()->mainTextureOffset().x, static_cast<float>(id) / 6.0f, 1e-6f);
    state.idSkinLevel = id;
    EXPECT_FALSE(manager.GetIconCurrentLevel().empty());
  }
  // App was handed a pointer to the local state, so it is reset before that state goes out of
  // scope.
  BaseCore::App::Reset();
}

// The strip's levels follow the play order: the catalogue once, then from the repeat point round
// and round, however far the player is.
TEST(LevelProgressStripTest, TheStageFollowsThePlayOrderThroughItsLoops) {
  using Indexes = std::vector<int>;
  constexpr int kCount = 6, kRepeat = 2, kStage = 5;
  EXPECT_EQ(UI::UILevelProgress::StageIndexes(1, kStage, 0, kCount, kRepeat),
            (Indexes{0, 1, 2, 3, 4}));
  // The play order is 0 1 2 3 4 5 2 3 4 5 2 and so on. Level 8 in place 1 puts the strip's first
  // entry at position 8 - 1 - 1 = 6, counted from zero, which gives 2 3 4 5 2.
  EXPECT_EQ(UI::UILevelProgress::StageIndexes(8, kStage, 1, kCount, kRepeat),
            (Indexes{2, 3, 4, 5, 2}));
  // The first position is 2147483642. Less the repeat point 2 it divides evenly by the loop length
  // of 4, so the strip starts at 2 again.
  EXPECT_EQ(UI::UILevelProgress::StageIndexes(INT_MAX, kStage, 4, kCount, kRepeat),
            (Indexes{2, 3, 4, 5, 2}));
  // A single level fills all three places with itself, and an empty catalogue gives an empty
  // strip.
  EXPECT_EQ(UI::UILevelProgress::StageIndexes(4, 3, 0, 1, 0), (Indexes{0, 0, 0}));
  EXPECT_EQ(UI::UILevelProgress::StageIndexes(4, 3, 0, 0, 0), Indexes{});

  // The same as walking the order level by level from the start.
  for (int level = 1; level <= 30; ++level) {
    for (int place = 0; place < kStage; ++place) {
      Indexes walked;
      int index = 0;
      for (int i = 0; i < level + kStage; ++i) {
        // The window starts at level - place - 1, which can be negative. Level 1 in place 4 covers
        // positions -4 to 0, so just one entry is expected.
        if (i >= level - place - 1 && i < level - place - 1 + kStage) walked.push_back(index);
        index = index + 1 >= kCount ? kRepeat : index + 1;
      }
      EXPECT_EQ(UI::UILevelProgress::StageIndexes(level, kStage, place, kCount, kRepeat), walked)
          << "level " << level << ", place " << place;
    }
  }
}

}  // namespace
}  // namespace Game
