#include <string>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/ui/text.h"
#include "game/Level.h"
#include "tests/game/game_run_support.h"

namespace Game {
namespace {

using BaseCore::App;
using BaseCore::Controllers;

class GameStartTest : public testing::GameRunTest {};

TEST_F(GameStartTest, BootsAndBuildsTheFirstLevel) {
  UseShortCatalogue("ss");
  Start();
  ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
  ASSERT_TRUE(Controllers::Level);
  EXPECT_EQ(Controllers::Level->NameLevel(), "Level Short");
}

}  // namespace
}  // namespace Game
