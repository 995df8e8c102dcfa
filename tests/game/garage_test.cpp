/*
 * Plays the game through its first level to the garage, then drives the shop by calling the slots'
 * and the garage's own methods and checks coins, bought steps, weapon levels, active objects and
 * analytics text. The fixture hands each test a garage that is shown and idle. Its helpers look up
 * the garage, slots and player state afresh on each call, which lets the last test kill the game
 * and go on with the one started after it. Purchases take effect at the click, while the bench
 * sequence needs running time, so tests that need the garage idle again wait for it.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "game/GameController.h"
#include "game/garage/Garage.h"
#include "game/garage/ParameterSlot.h"
#include "game/garage/UpgradeScreen.h"
#include "game/ui/ButtonGetMoney.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/game/game_run_support.h"

namespace Game::testing {
namespace {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::ParamType;

// The game played to its first garage visit, with the shop at hand.
class GarageTest : public GameRunTest {
 protected:
  // The catalogue is chosen before Start, and each wait builds on the one before: level built,
  // level finished, garage shown. A failed ASSERT here ends SetUp, and GoogleTest then skips the
  // test body, so no test dereferences a garage that was never reached.
  void SetUp() override {
    GameRunTest::SetUp();
    UseShortCatalogue("ss");
    Start();
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    ASSERT_TRUE(PlayToFinish(60.0));
    ASSERT_TRUE(RunUntil([&] { return GarageShown(); }, 15.0));
  }

  // True only when the controller exists, its object is active, the upgrade screen is up and no
  // bench work is running. It serves as the wait condition both on arrival and after a bench
  // sequence, when the screen is hidden and IsWork holds.
  bool GarageShown() {
    const Garage::Garage* garage = Controllers::Garage.Get();
    return garage && garage->gameObject().activeSelf() && garage->UpgradeScreen()->IsShow() &&
           !garage->IsWork();
  }
  // Dereferences the controller without a null check, so call it only once GarageShown has been
  // true for the running game.
  Garage::Garage& TheGarage() { return *Controllers::Garage; }
  // The enum value is the index, so the screen has to list its slots in the order of ParamType.
  Garage::ParameterSlot& Slot(ParamType type) {
    return *TheGarage().UpgradeScreen()->ParameterSlots()[static_cast<size_t>(type)];
  }
  // Asks the player state for its weapon, not for a shotgun by type, so it fits only while no
  // other weapon has been chosen.
  Weapon::WeaponPresets& Shotgun() { return *App::PlayerState()->Weapon(); }
  // Works through the difference, so it can raise the balance too: with 59 coins held,
  // SetCoins(60) reduces by 59 - 60 = -1, which adds one coin. The tests read the buttons straight
  // afterwards with no refresh in between.
  void SetCoins(int coins) {
    BaseCore::PlayerState& state = *App::PlayerState();
    state.ReduceCoins(static_cast<int>(state.AmountCoins()) - coins);
  }
  // Looks at direct children only and at the child's own flag, not its parents'. A missing name
  // records a failure besides returning false, so an EXPECT_FALSE on a misspelt child cannot pass
  // unnoticed.
  bool ChildActive(const Garage::ParameterSlot& slot, std::string_view name) {
    for (engine::Transform* child : slot.transform().children())
      if (child->gameObject().name() == name) return child->gameObject().activeSelf();
    ADD_FAILURE() << "no child " << name;
    return false;
  }
  // What the player owns as the game holds it: the coins, and each weapon's level, flags and
  // steps bought of the current level.
  std::string Holdings() {
    // Flattens everything to one string so that two states compare with a single EXPECT_EQ and a
    // mismatch prints both. One of three damage steps bought reads " 1/3"; a fraction of a coin is
    // dropped by the cast.
    const BaseCore::PlayerState& state = *App::PlayerState();
    std::string text = "coins " + std::to_string(static_cast<int>(state.AmountCoins()));
    for (const engine::Ref<Weapon::WeaponPresets>& weapon : state.AllWeapons()) {
      text += "; " + weapon->nameWeapon + " level " + std::to_string(weapon->currentLevel) +
              (weapon->IsOpen ? " open" : "") + (weapon->IsReceived ? " received" : "");
      for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY})
        text += " " + std::to_string(weapon->GetCompleteSteps(type)) + "/" +
                std::to_string(weapon->GetUpgradeSteps(type));
    }
    return text;
  }
  // The number of clicks is fixed before the loop. The last step of a weapon level empties the
  // step counts, so a condition read again on each pass would carry on buying into the next level.
  void BuyOutCurrentLevel(ParamType type) {
    const int left = Shotgun().GetUpgradeSteps(type) - Shotgun().GetCompleteSteps(type);
    for (int i = 0; i < left; ++i)
      Slot(type).ButtonClick();
  }
  std::string ButtonText(const Garage::ParameterSlot& slot) {
    for (engine::Transform* child : slot.transform().children())
      if (child->gameObject().name() == "ButtonBuy")
        return child->gameObject().GetComponentInChildren<engine::Text>(true)->text();
    return {};
  }
};

// Pins the price boundary from both sides: the first damage step costs 60, so 59 must offer the ad
// and 60 must buy.
TEST_F(GarageTest, CoinsEqualToThePriceBuyAStepAndOneCoinLessOffersTheAd) {
  Garage::ParameterSlot& damage = Slot(ParamType::DAMAGE);
  SetCoins(59);
  EXPECT_FALSE(damage.IsEnoughCoins());
  EXPECT_FALSE(ChildActive(damage, "ButtonBuy"));
  EXPECT_TRUE(ChildActive(damage, "ButtonAd"));
  // A click while short of coins must leave the step count alone.
  damage.ButtonClick();
  EXPECT_EQ(Shotgun().GetCompleteSteps(ParamType::DAMAGE), 0);

  SetCoins(60);
  EXPECT_TRUE(damage.IsEnoughCoins());
  EXPECT_TRUE(ChildActive(damage, "ButtonBuy"));
  EXPECT_FALSE(ChildActive(damage, "ButtonAd"));
  EXPECT_EQ(ButtonText(damage), "60");
  damage.ButtonClick();
  EXPECT_EQ(Shotgun().GetCompleteSteps(ParamType::DAMAGE), 1);
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 0.0f);
  // The label has already moved on to the price of the second step, and with 0 coins left that
  // step is out of reach, which sets up the ad below.
  EXPECT_EQ(ButtonText(damage), "70");
  EXPECT_NE(AnalyticsText().find("\"weapons_param_up\""), std::string::npos);

  // Short of coins, a watched rewarded ad buys the step for nothing.
  damage.ButtonClickAd();
  // The ad plays in game time, so the step is counted only after enough seconds have run for it to
  // finish.
  app_->RunSeconds(7.0);
  EXPECT_EQ(Shotgun().GetCompleteSteps(ParamType::DAMAGE), 2);
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 0.0f);
  const std::string analytics = AnalyticsText();
  EXPECT_NE(analytics.find("\"placement\": \"button_reward_parameter\", \"result\": \"watched\""),
            std::string::npos)
      << analytics;
}

TEST_F(GarageTest, AFullyBoughtParameterShowsItsMaximumAndTakesNoCoins) {
  SetCoins(10000);
  Garage::ParameterSlot& damage = Slot(ParamType::DAMAGE);
  for (int i = 0; i < 3; ++i)
    damage.ButtonClick();
  // With all three steps bought there is no next price, and -1 marks that.
  EXPECT_EQ(damage.PriceUpgrade(), -1);
  EXPECT_EQ(ButtonText(damage), "最大");
  EXPECT_TRUE(ChildActive(damage, "Patch"));
  // Read after the three paid steps, so the comparison covers the extra click alone.
  const float coins = App::PlayerState()->AmountCoins();
  damage.ButtonClick();
  EXPECT_EQ(App::PlayerState()->AmountCoins(), coins);
  EXPECT_EQ(Shotgun().GetCompleteSteps(ParamType::DAMAGE), 3);
}

// The last step of the weapon level: the bench sequence shows the new part, the weapon gains a
// level once, and the parameters start their next level empty.
TEST_F(GarageTest, TheLastStepOfAWeaponLevelRaisesItAndTheBenchShowsTheNewPart) {
  SetCoins(10000);
  // Buys 3 + 3 steps here and 2 below, 8 of the level's 9, so the weapon must still be at level 0.
  for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD})
    for (int i = 0; i < 3; ++i)
      Slot(type).ButtonClick();
  Slot(ParamType::ACCURACY).ButtonClick();
  Slot(ParamType::ACCURACY).ButtonClick();
  // Filling a single parameter also sets the bench to work, so the garage has to be idle again
  // before the deciding click.
  ASSERT_TRUE(RunUntil([&] { return GarageShown(); }, 5.0));
  EXPECT_EQ(Shotgun().currentLevel, 0);

  Slot(ParamType::ACCURACY).ButtonClick();
  // The level rises within the click itself, while the screen hides and the new part is still to
  // come.
  EXPECT_TRUE(TheGarage().IsWork());
  EXPECT_FALSE(TheGarage().UpgradeScreen()->IsShow());
  EXPECT_EQ(Shotgun().currentLevel, 1);
  EXPECT_EQ(Shotgun().GetHasStepsUpgradeWeapon(), 0);
  EXPECT_EQ(Shotgun().GetNeedStepsUpgradeWeapon(), 12);
  const std::string analytics = AnalyticsText();
  // The event counts levels from one: currentLevel 1 is reported as level_weapon 2.
  const std::string levelUp = R"("weapons_up", "params": {"weapon": "Shotgun", "level_weapon": 2)";
  const size_t first = analytics.find(levelUp);
  EXPECT_NE(first, std::string::npos) << analytics;
  // Searching again from one past the first hit proves the event was sent once. Had the first
  // search failed, npos + 1 would wrap to 0 and this search would simply start at the beginning.
  EXPECT_EQ(analytics.find(levelUp, first + 1), std::string::npos);

  const engine::GameObject& model = TheGarage().CurrentWeaponModel()->gameObject();
  // Unlike ChildActive, a part that is absent counts as not shown and adds no failure.
  auto partShown = [&](std::string_view name) {
    for (engine::Transform* child : model.transform().children())
      if (child->gameObject().name() == name) return child->gameObject().activeSelf();
    return false;
  };
  // Still hidden during the bench work; the same model object is checked again once the garage is
  // idle.
  EXPECT_FALSE(partShown("Scope1"));
  ASSERT_TRUE(RunUntil([&] { return GarageShown(); }, 5.0));
  EXPECT_TRUE(partShown("Scope1"));
  EXPECT_FALSE(partShown("Scope0"));
  EXPECT_TRUE(partShown("Barrel1"));

  // Once the new part's punch has played out, every piece of the weapon is back to its own
  // shape: nothing is left swollen into a block as big as the weapon.
  app_->RunSeconds(3.0);
  for (engine::MeshRenderer* piece : model.GetComponentsInChildren<engine::MeshRenderer>()) {
    const glm::vec3 size = piece->transform().lossyScale();
    // Each comparison adds 0 or 1, giving the number of axes longer than 0.4. A barrel-like 0.1 x
    // 0.1 x 0.9 counts 1 and passes, while 0.5 x 0.5 x 0.1 counts 2 and fails.
    const int bulky = (size.x > 0.4f) + (size.y > 0.4f) + (size.z > 0.4f);
    EXPECT_LE(bulky, 1) << piece->gameObject().name() << " " << size.x << " x " << size.y
                        << " x " << size.z;
  }
}

TEST_F(GarageTest, ANotReceivedWeaponIsShownForTryingAndReceivedForAnAd) {
  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  pistol.IsOpen = true;
  // Opening the preset is not enough: the weapons controller and the garage each keep their own
  // set and must both be told before the arrows can reach the pistol.
  Controllers::WeaponsController->AddWeapons(pistol.type);
  TheGarage().AddWeapons(pistol.type);
  SetCoins(10000);

  TheGarage().ButtonWeaponChangeRight();
  EXPECT_EQ(App::PlayerState()->currentWeaponType, BaseCore::WeaponType::Pistol);
  EXPECT_TRUE(Active("ReceivePanel"));
  // There are coins enough, so only the missing receipt can be what stops this purchase.
  Slot(ParamType::DAMAGE).ButtonClick();
  EXPECT_EQ(pistol.GetCompleteSteps(ParamType::DAMAGE), 0);
  EXPECT_EQ(App::PlayerState()->AmountCoins(), 10000.0f);

  TheGarage().TouchReceiveButton();
  app_->RunSeconds(7.0);
  EXPECT_TRUE(pistol.IsReceived);
  EXPECT_FALSE(Active("ReceivePanel"));
  Slot(ParamType::DAMAGE).ButtonClick();
  EXPECT_EQ(pistol.GetCompleteSteps(ParamType::DAMAGE), 1);
  EXPECT_NE(AnalyticsText().find("\"placement\": \"Receive_pistol\", \"result\": \"watched\""),
            std::string::npos);
}

TEST_F(GarageTest, TheArrowsWrapOverOpenWeaponsAndWaitForTheBench) {
  // With a single open weapon the step to the right comes back to index 0, and the arrow is
  // hidden.
  TheGarage().ButtonWeaponChangeRight();
  EXPECT_EQ(TheGarage().Selected(), 0);
  EXPECT_FALSE(Active("ButtonLeft"));

  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  pistol.IsOpen = true;
  pistol.IsReceived = true;
  Controllers::WeaponsController->AddWeapons(pistol.type);
  TheGarage().AddWeapons(pistol.type);
  // The flags were set directly on the preset, so the screen is refreshed before its arrow is
  // read.
  TheGarage().UpgradeScreen()->UpdateScreen();
  EXPECT_TRUE(Active("ButtonLeft"));
  // With two weapons, left from 0 wraps to 1, and left again returns to 0.
  TheGarage().ButtonWeaponChangeLeft();
  EXPECT_EQ(TheGarage().Selected(), 1);
  TheGarage().ButtonWeaponChangeLeft();
  EXPECT_EQ(TheGarage().Selected(), 0);

  SetCoins(10000);
  // Three steps fill the damage parameter and start the bench, during which the arrow must not
  // change the selection.
  for (int i = 0; i < 3; ++i)
    Slot(ParamType::DAMAGE).ButtonClick();
  ASSERT_TRUE(TheGarage().IsWork());
  TheGarage().ButtonWeaponChangeRight();
  EXPECT_EQ(TheGarage().Selected(), 0);
}

// Leaving the garage with a weapon only tried out falls back to the shotgun.
TEST_F(GarageTest, LeavingWithAWeaponNotReceivedFallsBackToTheShotgun) {
  Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
  pistol.IsOpen = true;
  Controllers::WeaponsController->AddWeapons(pistol.type);
  TheGarage().AddWeapons(pistol.type);
  // The pistol becomes the current weapon here without being received, which is the state that
  // leaving has to undo.
  TheGarage().ButtonWeaponChangeRight();
  ASSERT_TRUE(TapButton("ButtonContinue"));
  ASSERT_TRUE(RunUntil([&] { return Game().State == BaseCore::StateScreen::Main; }, 3.0));
  EXPECT_EQ(App::PlayerState()->currentWeaponType, BaseCore::WeaponType::Shotgun);
  EXPECT_FALSE(TheGarage().gameObject().activeSelf());
}

// Every way coins or an ad buy something in the garage, each followed at once by a kill: the next
// start has exactly what the player had when the process died, coins and purchase alike.
TEST_F(GarageTest, APurchaseKilledRightAfterIsKeptWithItsPayment) {
  // A label for the trace and the action to run. The actions find their slots and weapons when
  // called, so each acts on the game started last.
  struct Purchase {
    const char* name;
    std::function<void()> buy;
  };
  // Order matters, as every entry builds on what the earlier ones saved. One damage and one reload
  // step are already bought when the third entry runs, so it clicks 2 + 2 + 3 times to complete
  // the level.
  const std::vector<Purchase> purchases = {
      {"a step for coins", [&] { Slot(ParamType::DAMAGE).ButtonClick(); }},
      {"a step for an ad",
       [&] {
         Slot(ParamType::RELOAD).ButtonClickAd();
         app_->RunSeconds(7.0);
       }},
      {"the steps that complete a weapon level",
       [&] {
         for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY})
           BuyOutCurrentLevel(type);
       }},
      {"coins for an ad",
       [&] {
         app_->scene().FindObjectOfType<UI::ButtonGetMoney>()->ClickButton();
         app_->RunSeconds(7.0);
       }},
      {"a weapon for an ad",
       [&] {
         Weapon::WeaponPresets& pistol = *App::PlayerState()->AllWeapons()[1];
         pistol.IsOpen = true;
         // The flag is set by hand, outside any purchase, so it is saved explicitly for the
         // restart to find.
         App::PlayerState()->SaveWeapons();
         Controllers::WeaponsController->AddWeapons(pistol.type);
         TheGarage().AddWeapons(pistol.type);
         TheGarage().ButtonWeaponChangeRight();
         TheGarage().TouchReceiveButton();
         app_->RunSeconds(7.0);
       }},
  };
  for (const Purchase& purchase : purchases) {
    SCOPED_TRACE(purchase.name);
    // Coins are set before the first snapshot, so the difference between the two snapshots comes
    // from the purchase.
    SetCoins(5000);
    const std::string before = Holdings();
    purchase.buy();
    const std::string bought = Holdings();
    // Without this, a purchase that did nothing would pass the comparison after the restart.
    EXPECT_NE(bought, before);

    // No frame runs between the snapshot and the kill, so whatever the next start shows must have
    // been stored by then.
    Kill();
    Start();
    EXPECT_EQ(Holdings(), bought);
    // The new game has to finish initiation before it can be sent to the garage, and the next
    // purchase needs the garage shown and idle.
    ASSERT_TRUE(RunUntil([&] { return Game().IsInitiation; }, 5.0));
    Game().GoToGarage();
    ASSERT_TRUE(RunUntil([&] { return GarageShown(); }, 15.0));
  }
}

}  // namespace
}  // namespace Game::testing
