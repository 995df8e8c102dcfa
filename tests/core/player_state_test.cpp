/*
 * Runs PlayerState over three small weapons written as JSON into a temporary folder, and checks
 * which weapon opens next, how coins change, and what receiving, resetting, saving and loading do.
 * Results are looked up in the objects themselves, in preferences and save files read back from
 * disk, in the analytics lines and in the order of the events raised. The level number comes from
 * a game controller, which the fixture registers and each test moves to the level it needs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerState.h"
#include "game/GameController.h"
#include "game/LevelSkinManager.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/core/game_test_support.h"

namespace BaseCore {
namespace {

using Game::Weapon::WeaponPresets;
using testing::GameStateTest;

// The player state with a shotgun and two weapons to unlock: the pistol in levels 1 to 5,
// the rifle in levels 4 to 8.
class PlayerStateTest : public GameStateTest {
 protected:
  void SetUp() override {
    // The base goes first: it clears the statics, which would drop the controller registered
    // below, and opens the stores.
    GameStateTest::SetUp();
    LoadAsset<WeaponPresets>("shotgun.json", WeaponJson("Shotgun", "shotgun", 0, 0, true));
    LoadAsset<WeaponPresets>("pistol.json", WeaponJson("Pistol", "pistol", 1, 5, false));
    LoadAsset<WeaponPresets>("rifle.json", WeaponJson("AssaultRifle", "rifle", 4, 8, false));
    // The weapon files are already on disk by now, since the state asset refers to them by path.
    state_ = &LoadState(R"("_coinsTest": 0)");
    Controllers::Game = &app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  }

  // `fields` is pasted into the JSON in front of a comma, so it must hold at least one field. A
  // test that needs another state passes its own file name; the list of weapons stays the same.
  PlayerState& LoadState(const std::string& fields, const std::string& file = "state.json") {
    return LoadAsset<PlayerState>(
        file, R"({"asset": "PlayerState", "fields": {)" + fields +
                  R"(, "_allWeapons": [{"asset": "shotgun.json"}, {"asset": "pistol.json"},
                                       {"asset": "rifle.json"}]}})");
  }

  // The enum value is used as the index, so the order of _allWeapons in LoadState has to follow
  // WeaponType.
  WeaponPresets& weapon(WeaponType type) {
    return *state_->AllWeapons()[static_cast<size_t>(type)];
  }

  // `number` is one-based; PlaceAtLevel stores one less in the preferences and has the controller
  // read it.
  void SetLevelNumber(int number) { testing::PlaceAtLevel(*Controllers::Game, number); }

  PlayerState* state_ = nullptr;
};

TEST_F(PlayerStateTest, NextOpenWeaponTakesTheFirstClosedWeaponWhoseWindowHoldsTheLevel) {
  struct Case {
    int level;
    bool pistolOpen;
    WeaponType expected;
  };
  // Both ends of a window count, so level 5 still gives the pistol and 8 the rifle. At level 4
  // both windows match and the earlier weapon in the list wins, unless it is already open. At
  // level 2 with the pistol open nothing is left, so the answer is End.
  const std::vector<Case> cases = {
      {1, false, WeaponType::Pistol},       {4, false, WeaponType::Pistol},
      {5, false, WeaponType::Pistol},       {6, false, WeaponType::AssaultRifle},
      {8, false, WeaponType::AssaultRifle}, {9, false, WeaponType::End},
      {4, true, WeaponType::AssaultRifle},  {2, true, WeaponType::End},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.level << ", pistol open " << c.pistolOpen);
    SetLevelNumber(c.level);
    // The cases share the same weapons, so the flag is set in every pass and not only where it is
    // true.
    weapon(WeaponType::Pistol).IsOpen = c.pistolOpen;
    EXPECT_EQ(state_->NextOpenWeapon(), c.expected);
  }
  // Without a game controller the level number is 0, outside every window.
  Controllers::Game = nullptr;
  EXPECT_EQ(state_->NextOpenWeapon(), WeaponType::End);
}

TEST_F(PlayerStateTest, NextOpenWeaponNeverNamesTheStartingWeapon) {
  WeaponPresets& shotgun = weapon(WeaponType::Shotgun);
  shotgun.IsOpen = false;
  // Level 9 lies outside the other two windows, which leaves the closed shotgun as the only match,
  // and it is still passed over.
  shotgun.intervalProgress = {1, 10};
  SetLevelNumber(9);
  EXPECT_EQ(state_->NextOpenWeapon(), WeaponType::End);
}

TEST_F(PlayerStateTest, ProgressGoesToTheNextWeaponToOpenOnly) {
  // Level 5 is inside the windows of both pistol and rifle, yet only the pistol gains a step. At
  // level 9 no window matches and nothing changes.
  SetLevelNumber(5);
  state_->ProgressOpenWeaponUp();
  SetLevelNumber(9);
  state_->ProgressOpenWeaponUp();
  EXPECT_EQ(weapon(WeaponType::Pistol).openProgress, 1);
  EXPECT_EQ(weapon(WeaponType::AssaultRifle).openProgress, 0);
}

TEST_F(PlayerStateTest, CoinsAreStoredAsAFloatAtEveryChange) {
  int announced = 0;
  Events::AmountCoinsChanged.Subscribe(this, [&announced] { ++announced; });

  state_->AddCoins(70);
  state_->ReduceCoins(100);

  // 70 - 100 = -30: spending more than is there is not refused or stopped at zero.
  EXPECT_FLOAT_EQ(state_->AmountCoins(), -30.0f);
  EXPECT_EQ(announced, 2);
  // The store is reopened without a Save, unlike in Restart, so the value can only be there if the
  // change itself wrote it to disk.
  OpenStore();
  EXPECT_FLOAT_EQ(prefs().GetFloat("Coins", 0.0f), -30.0f);
}

TEST_F(PlayerStateTest, ReceivingReportsTheCoinsRoundedHalfToEven) {
  std::string expected;
  // The halves tell the rounding modes apart: 2.5 gives 2 and 0.5 gives 0, where rounding half up
  // would give 3 and 1.
  for (auto [coins, reported] :
       std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {0.5f, 0}}) {
    prefs().SetFloat("Coins", coins);
    // Load also reads the selected weapon and the weapon files, so the pistol is set up after it.
    state_->Load();
    state_->currentWeaponType = WeaponType::Pistol;
    weapon(WeaponType::Pistol).IsReceived = false;
    // The level is stored from zero and reported from one, hence "level_weapon": 2 in the expected
    // line.
    weapon(WeaponType::Pistol).currentLevel = 1;
    SetLevelNumber(7);

    state_->ReceiveWeapons();

    EXPECT_TRUE(weapon(WeaponType::Pistol).IsReceived);
    expected += R"({"event": "weapons_up", "params": {"weapon": "Pistol", "level_weapon": 2, )"
                R"("level_number": 7, "coins": )" +
                std::to_string(reported) + "}}\n";
  }
  // The file keeps the lines of all four passes, so one comparison also shows that each pass
  // reported exactly once.
  EXPECT_EQ(AnalyticsText(), expected);
}

TEST_F(PlayerStateTest, BuyingAStepReportsTheCoinsRoundedHalfToEven) {
  prefs().SetFloat("Coins", 3.5f);
  state_->Load();
  // Only the player state is handed to App; the other parts stay null.
  App::Init(nullptr, nullptr, nullptr, {}, nullptr, state_, nullptr, nullptr);
  SetLevelNumber(3);

  ASSERT_TRUE(weapon(WeaponType::Shotgun).AddParam(ParamType::RELOAD));

  // The coins are still the full 3.5, rounded to 4: the step's price of 10 has not been taken off
  // when the event is written.
  EXPECT_EQ(AnalyticsText(),
            R"({"event": "weapons_param_up", "params": {"weapon": "Shotgun", "level_weapon": 1, )"
            R"("param": "RELOAD", "level_param": 1, "level_number": 3, "coins": 4}})"
            "\n");
}

TEST_F(PlayerStateTest, ReceivingAReceivedWeaponReportsNothingButSavesTheWeapons) {
  WeaponPresets& shotgun = weapon(WeaponType::Shotgun);
  ASSERT_TRUE(shotgun.IsReceived);
  shotgun.openProgress = 3;

  state_->ReceiveWeapons();

  EXPECT_TRUE(analytics_->events().empty());
  // 3 differs from the fallback of 0, so a file that was never written fails the check.
  EXPECT_EQ(saveFiles_->LoadInt("ShotgunOpenProgress", "data/ShotgunOpenProgress.json").value_or(0),
            3);
}

TEST_F(PlayerStateTest, ResetGivesTheTestCoinsOnlyWhenPositive) {
  for (auto [coinsTest, coins] :
       std::vector<std::pair<std::string, float>>{{"0", 0.0f}, {"-5", 0.0f}, {"50000", 50000.0f}}) {
    SCOPED_TRACE(coinsTest);
    // The asset starts with 12 coins to show that Reset drops them, whether or not test coins
    // replace them.
    PlayerState& state =
        LoadState(R"("_coins": 12, "_coinsTest": )" + coinsTest, "state_" + coinsTest + ".json");
    state.Reset();
    EXPECT_FLOAT_EQ(state.AmountCoins(), coins);
  }
}

TEST_F(PlayerStateTest, ResetBeforeTheControllersExistStartsOverAndStoresEverything) {
  // Each value is first moved away from its starting point, so that a field Reset forgot would
  // show.
  state_->AddCoins(300);
  state_->currentWeaponType = WeaponType::Pistol;
  state_->stageProgress = 3;
  state_->idSkinLevel = 2;
  WeaponPresets& pistol = weapon(WeaponType::Pistol);
  pistol.IsOpen = true;
  pistol.openProgress = 4;
  ASSERT_TRUE(weapon(WeaponType::Shotgun).AddParam(ParamType::DAMAGE));

  state_->Reset();

  EXPECT_EQ(state_->currentWeaponType, WeaponType::Shotgun);
  EXPECT_FLOAT_EQ(state_->AmountCoins(), 0.0f);
  EXPECT_EQ(state_->stageProgress, 0);
  EXPECT_EQ(state_->idSkinLevel, 0);
  EXPECT_FALSE(pistol.IsOpen);
  EXPECT_EQ(pistol.openProgress, 0);
  EXPECT_TRUE(weapon(WeaponType::Shotgun).IsOpen);
  EXPECT_EQ(weapon(WeaponType::Shotgun).GetCompleteSteps(ParamType::DAMAGE), 0);
  OpenStore();
  // The fallbacks here and below are values that would fail, so a key or file that is absent
  // cannot pass for a reset one.
  EXPECT_EQ(prefs().GetInt("SelectedWeapon", -1), 0);
  EXPECT_EQ(prefs().GetInt("StageProgress", -1), 0);
  EXPECT_TRUE(prefs().HasKey("IdSkinLevel"));
  EXPECT_EQ(saveFiles_->LoadBool("PistolIsOpen", "data/PistolIsOpen.json").value_or(true), false);
  // The test never touched the rifle, so its file shows that Reset stores all the weapons and not
  // just the changed ones.
  EXPECT_TRUE(saveFiles_->KeyExists("rifle_ACCURACY", "data/rifle_ACCURACY.json"));
}

TEST_F(PlayerStateTest, ResetHandsTheStartingWeaponToTheRegisteredControllers) {
  auto& controllers = app_.scene().CreateObject("Controllers");
  Controllers::WeaponsController = &controllers.AddComponent<Game::Weapon::WeaponController>();
  Controllers::SkinLevel = &controllers.AddComponent<Game::LevelSkinManager>();
  std::vector<std::string> journal;
  Events::ChangingWeapons.Subscribe(this, [&journal](WeaponPresets& presets) {
    journal.push_back("weapon " + presets.nameWeapon);
  });
  Events::ProgressLevelSkinChanged.Subscribe(
      this, [&journal](bool isUp) { journal.push_back(isUp ? "skin up" : "skin again"); });
  // Starting from another weapon makes the return to the shotgun a real change.
  state_->currentWeaponType = WeaponType::AssaultRifle;

  state_->Reset();

  EXPECT_EQ(Controllers::WeaponsController->CurrentPresets(), &weapon(WeaponType::Shotgun));
  // The order matters: the weapon is handed over before the skin is announced. "skin again" stands
  // for the event's argument being false.
  EXPECT_EQ(journal, (std::vector<std::string>{"weapon shotgun", "skin again"}));
}

TEST_F(PlayerStateTest, LoadReadsTheKeysAndTheWeaponFilesThenAnnounces) {
  weapon(WeaponType::Pistol).openProgress = 2;
  weapon(WeaponType::Pistol).IsOpen = true;
  state_->SaveWeapons();
  // The values are cleared in memory after saving, so only the files can bring them back.
  weapon(WeaponType::Pistol).openProgress = 0;
  weapon(WeaponType::Pistol).IsOpen = false;
  // Index 1 is the pistol.
  prefs().SetInt("SelectedWeapon", 1);
  prefs().SetFloat("Coins", 125.0f);
  prefs().SetInt("StageProgress", 3);
  prefs().SetInt("IdSkinLevel", 4);
  std::vector<std::string> journal;
  Events::AmountCoinsChanged.Subscribe(this, [&journal] { journal.push_back("coins"); });
  Events::ProgressLevelSkinChanged.Subscribe(
      this, [&journal](bool isUp) { journal.push_back(isUp ? "skin up" : "skin again"); });

  state_->Load();

  EXPECT_EQ(state_->currentWeaponType, WeaponType::Pistol);
  EXPECT_EQ(state_->Weapon(), &weapon(WeaponType::Pistol));
  EXPECT_FLOAT_EQ(state_->AmountCoins(), 125.0f);
  EXPECT_EQ(state_->stageProgress, 3);
  EXPECT_EQ(state_->idSkinLevel, 4);
  EXPECT_TRUE(weapon(WeaponType::Pistol).IsOpen);
  EXPECT_EQ(weapon(WeaponType::Pistol).openProgress, 2);
  // Each event is raised once, coins first, and the skin event carries false because loading is
  // not a step up.
  EXPECT_EQ(journal, (std::vector<std::string>{"coins", "skin again"}));
}

TEST_F(PlayerStateTest, LoadResetsInsteadWhenTheAssetAsksForIt) {
  PlayerState& state = LoadState(R"("_resetAtStart": true, "_coinsTest": 40)", "reset.json");
  // An ordinary load would take these 999 coins; with _resetAtStart the stored amount is ignored
  // and the 40 test coins remain.
  prefs().SetFloat("Coins", 999.0f);
  state.Load();
  EXPECT_FLOAT_EQ(state.AmountCoins(), 40.0f);
}

TEST_F(PlayerStateTest, ASelectedWeaponOutsideTheListIsNoWeapon) {
  // The list has three weapons, so index 7 points past its end. Weapon() answers with null, and
  // ReceiveWeapons has to cope with that and report nothing.
  prefs().SetInt("SelectedWeapon", 7);
  state_->Load();
  EXPECT_EQ(state_->Weapon(), nullptr);
  state_->ReceiveWeapons();
  EXPECT_TRUE(analytics_->events().empty());
}

}  // namespace
}  // namespace BaseCore
