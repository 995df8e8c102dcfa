#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/platform/input.h"
#include "game/CheckPoint.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

using BaseCore::Events;

class AuthoredLevelTest : public testing::LevelSceneTest {
 protected:
  engine::AssetStore authored_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

// The first level of the catalogue, played headless: the tap at the gate is the only input.
TEST_F(AuthoredLevelTest, FirstLevelIsWalkedFromStartToFinish) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(authored_, "levels/level_01.json");
  EXPECT_EQ(level.NameLevel(), "Level 01");
  ASSERT_GT(level.Path()->Length(), 250.0f);

  std::vector<std::string> achieved;
  Events::CheckPointAchieved.Subscribe(
      this, [&](CheckPoint& point) { achieved.push_back(point.gameObject().name()); });
  bool finished = false;
  Events::PointFinish.Subscribe(this, [&] { finished = true; });

  app_.RunSeconds(0.5);
  const float startedAt = Now();
  game_->StartGame();
  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  const bool reached = RunUntil(
      [&] {
        const CheckPoint* point = player.CurrentCheckPoint();
        if (player.IsBlockRotations && point &&
            point->Type() == BaseCore::CheckPointType::DestructibleDoor) {
          input.FeedMouseButton(true, {100.0f, 100.0f});
          input.FeedMouseButton(false, {100.0f, 100.0f});
        }
        return finished;
      },
      200.0f);
  ASSERT_TRUE(reached);
  EXPECT_LT(Now() - startedAt, 200.0f);
  EXPECT_EQ(achieved, (std::vector<std::string>{"Start", "Corner", "Stand_Alley", "Door_Gate",
                                                "Weapons_Pistol", "Finish"}));
  EXPECT_GT(player.ProgressInt(), 90);
}

}  // namespace
}  // namespace Game
