/*
 * Brings up the win screen of a running game, by playing to the finish or by calling ShowWinScreen
 * with counters, and checks what it shows and pays. A win turns into cells with a count and a
 * reward; the rewards are gathered in the bag and are in the player's coins once the game is back
 * in the garage. The screen also raises the progress of the weapon being unlocked and fills its
 * bar. All this takes game time, so the tests run the game forward before they read results.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ui/UIController.h"
#include "game/ui/UIProgressWeaponPanel.h"
#include "game/ui/WinScreen.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/game_run_support.h"

namespace Game::testing {
namespace {

using BaseCore::App;
using BaseCore::Controllers;

// The win screen of the running game, asked for in the middle of a level as the finish point
// would.
class WinScreenTest : public GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    // The catalogue has to be in place before Start, because the first level is built after it.
    UseShortCatalogue("ss");
    Start();
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    // Past the first start's reset of the progress.
    app_->RunSeconds(2.1);
  }

  UI::WinScreen* Screen() {
    // Looked up by name on each call, since the screen exists only as a clone made when it is
    // shown; before that the result is null. Cells uses the result unchecked, so call it only
    // while the screen is up.
    engine::GameObject* screen = app_->scene().Find("WinScreen(Clone)");
    return screen ? screen->GetComponent<UI::WinScreen>() : nullptr;
  }

  struct Cell {
    std::string amount;
    std::string reward;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> Cells() {
    std::vector<Cell> cells;
    for (const engine::Ref<UI::UIStateCell>& cell : Screen()->Cells()) {
      std::vector<engine::Text*> texts =
          cell->gameObject().GetComponentsInChildren<engine::Text>(true);
      Cell shown;
      for (engine::Text* text : texts) {
        // A cell without one of these children keeps an empty string, which then fails the
        // comparison with the expected cells.
        if (text->gameObject().name() == "Amount") shown.amount = text->text();
        if (text->gameObject().name() == "Value") shown.reward = text->text();
      }
      cells.push_back(shown);
    }
    return cells;
  }
  float Coins() { return App::PlayerState()->AmountCoins(); }
};

TEST_F(WinScreenTest, ALevelWithoutAchievementsPaysTheLevelBonusAlone) {
  const float before = Coins();
  ASSERT_TRUE(PlayToFinish(60.0));
  app_->RunSeconds(0.5);
  ASSERT_NE(Screen(), nullptr);
  EXPECT_EQ(Cells(), (std::vector<Cell>{{"x1", "+70"}}));
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 10.0));
  EXPECT_EQ(Coins(), before + 70.0f);
}

// The cells come in their order; each sum lands in the bag before the next leaves, and the
// bag's counter ends at the total paid.
TEST_F(WinScreenTest, AMoneyPointAndHeadShotsAddTheirCellsAndTheTotalIsPaid) {
  const float before = Coins();
  Controllers::Level->IsPointMoney = true;
  AchievementCounter counters;
  counters.headShot = 3;
  counters.coinCounterHeadShot = 30;
  Controllers::UI->ShowWinScreen(counters);
  // The second request must change nothing: the cells stay three, and the sum is paid once, 70 +
  // 50 + 30 = 150.
  Controllers::UI->ShowWinScreen(counters);
  ASSERT_NE(Screen(), nullptr);
  // The head shot cell shows the count of 3 and the coins counted for all of them together, not a
  // reward for each.
  EXPECT_EQ(Cells(), (std::vector<Cell>{{"x1", "+70"}, {"x1", "+50"}, {"x3", "+30"}}));

  app_->RunSeconds(2.5);
  EXPECT_EQ(Screen()->Coins(), 150);
  const engine::GameObject* bag = app_->scene().Find("BagMoney");
  ASSERT_NE(bag, nullptr);
  std::string counter;
  for (engine::Text* text : bag->GetComponentsInChildren<engine::Text>(true))
    if (text->gameObject().name() == "Value") counter = text->text();
  EXPECT_EQ(counter, "150");
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 10.0));
  EXPECT_EQ(Coins(), before + 150.0f);
}

TEST_F(WinScreenTest, ABonusLevelPaysWithoutWeaponProgressOrLevelAdvance) {
  Game().IsLoadedBonusLevel = true;
  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  // Taken before the screen is asked for, because an ordinary win raises this progress by one, as
  // the panel test below shows.
  const int progress = pistol.openProgress;
  const int level = Game().CurrentLevel();
  const float before = Coins();
  Controllers::UI->ShowWinScreen({});
  // Relies on the title being the first text found under the screen.
  EXPECT_EQ(Screen()->gameObject().GetComponentInChildren<engine::Text>()->text(),
            "BONUS LEVEL 完成");
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Garage; }, 10.0));
  EXPECT_EQ(pistol.openProgress, progress);
  EXPECT_EQ(Game().CurrentLevel(), level);
  EXPECT_EQ(Coins(), before + 70.0f);
}

// A weapon with the window (1, 5) going from one won level to two: the bar fills to 2/5.
TEST_F(WinScreenTest, TheWeaponProgressPanelFillsFromThePreviousToTheCurrentProgress) {
  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  // The window 1..5 has 5 - 1 + 1 = 5 places, so a progress of 2 fills 2/5, or 40%; measuring from
  // the lower end would give 1/4.
  pistol.intervalProgress = {1, 5};
  pistol.openProgress = 1;
  Controllers::UI->ShowWinScreen({});
  const UI::UIProgressWeaponPanel* panel =
      Screen()->gameObject().GetComponentInChildren<UI::UIProgressWeaponPanel>(true);
  ASSERT_NE(panel, nullptr);
  const engine::Slider& slider = *panel->gameObject().GetComponentInChildren<engine::Slider>(true);
  std::string percent;
  // The screen raises the progress at some moment of its own run, so the test waits for that first
  // and only then gives the bar 1.6 seconds to fill.
  ASSERT_TRUE(RunUntil([&] { return pistol.openProgress == 2; }, 5.0));
  app_->RunSeconds(1.6);
  for (engine::Text* text : panel->gameObject().GetComponentsInChildren<engine::Text>(true))
    if (text->gameObject().name() == "Percent") percent = text->text();
  EXPECT_NEAR(slider.value(), 2.0f / 5.0f, 1e-4f);
  EXPECT_EQ(percent, "40%");
}

}  // namespace
}  // namespace Game::testing
