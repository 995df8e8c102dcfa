/*
 * Takes one pistol asset, built from JSON text and reset before each test, through purchases and
 * level gains, and checks the numbers it reports afterwards. A purchase goes through AddParam for
 * one of three parameters; once all three have completed their level, UpLevel and then
 * TryUpgradeLevel bring the weapon to the next level and its prices. Where a state is awkward to
 * reach by buying, the tests write currentLevel, openProgress or intervalProgress directly. What a
 * purchase causes outside the weapon is seen through static events and the analytics text.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerState.h"
#include "game/GameController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/core/game_test_support.h"

namespace Game::Weapon {
namespace {

using BaseCore::ParamType;

class WeaponPresetsTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    pistol_ = &LoadAsset<WeaponPresets>("pistol.json", WeaponJson("Pistol", "pistol", 1, 5, true));
    pistol_->ResetAllParams();
  }

  // Buys every step the weapon allows; after each step the weapon levels up when it can, as
  // the garage does.
  void BuyEverything() {
    // The loop ends after a full pass in which AddParam refuses all three parameters. A level
    // gained during a pass can open new steps, so one successful purchase is enough to go round
    // again.
    bool bought = true;
    while (bought) {
      bought = false;
      for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY}) {
        if (!pistol_->AddParam(type)) continue;
        bought = true;
        // The check on the parameters has to come first: UpLevel itself raises the level of a
        // pistol that has bought nothing, as the table of level gains below shows.
        if (pistol_->IsItPossibleToUpgradeWeapons() && pistol_->UpLevel())
          pistol_->TryUpgradeLevel();
      }
    }
  }

  WeaponPresets* pistol_ = nullptr;
};

TEST_F(WeaponPresetsTest, ResetTakesTheBaseStatistics) {
  EXPECT_EQ(pistol_->currentLevel, 0);
  EXPECT_FLOAT_EQ(pistol_->settings.damage, 10.0f);
  EXPECT_FLOAT_EQ(pistol_->settings.timeReload, 1.5f);
  EXPECT_EQ(pistol_->GetUpgradePrice(ParamType::DAMAGE), 10);
  // Three parameters with two steps each make 6. The next level has three steps each, so a
  // parameter takes five steps in all, and five steps of 4 fill the maximum of 20.
  EXPECT_EQ(pistol_->GetNeedStepsUpgradeWeapon(), 6);
  EXPECT_EQ(pistol_->GetHasStepsUpgradeWeapon(), 0);
  EXPECT_EQ(pistol_->GetOneStepProgress(ParamType::ACCURACY), 4);
  EXPECT_EQ(pistol_->GetBasicProgress(ParamType::ACCURACY), 5);
  EXPECT_EQ(pistol_->GetMaxProgress(ParamType::ACCURACY), 20);
}

TEST_F(WeaponPresetsTest, ResetClosesEveryWeaponButTheShotgun) {
  WeaponPresets& shotgun =
      LoadAsset<WeaponPresets>("shotgun.json", WeaponJson("Shotgun", "shotgun", 0, 0, true));
  for (WeaponPresets* weapon : {pistol_, &shotgun}) {
    // Both weapons get values a reset could clear, so a field left alone shows: the shotgun loses
    // its level but keeps the 3.
    weapon->openProgress = 3;
    weapon->currentLevel = 2;
    weapon->ResetAllParams();
    EXPECT_EQ(weapon->currentLevel, 0);
  }
  EXPECT_FALSE(pistol_->IsOpen);
  EXPECT_FALSE(pistol_->IsReceived);
  EXPECT_EQ(pistol_->openProgress, 0);
  EXPECT_TRUE(shotgun.IsOpen);
  EXPECT_TRUE(shotgun.IsReceived);
  EXPECT_EQ(shotgun.openProgress, 3);
}

TEST_F(WeaponPresetsTest, BuyingAStepReportsItAndCompletingALevelAppliesItsBonus) {
  // A purchase reports the game's level, so a controller has to be in place before the first
  // AddParam; the 6 set here comes back as level_number.
  BaseCore::Controllers::Game =
      &app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  BaseCore::testing::PlaceAtLevel(*BaseCore::Controllers::Game, 6);
  std::vector<std::pair<ParamType, int>> completed;
  BaseCore::Events::UpgradeWeaponParam.Subscribe(
      this, [&completed](ParamType type, int level) { completed.emplace_back(type, level); });

  ASSERT_TRUE(pistol_->AddParam(ParamType::DAMAGE));
  // The bonus belongs to the completed level, not to the step: after one of two steps the damage
  // is still 10 and no event has come.
  EXPECT_FLOAT_EQ(pistol_->settings.damage, 10.0f);
  EXPECT_TRUE(completed.empty());
  ASSERT_TRUE(pistol_->AddParam(ParamType::DAMAGE));

  EXPECT_FLOAT_EQ(pistol_->settings.damage, 11.0f);
  EXPECT_EQ(completed, (std::vector<std::pair<ParamType, int>>{{ParamType::DAMAGE, 1}}));
  // A price of -1 means that this level has no step left to buy. AddParam then refuses until the
  // weapon itself levels up. Two steps of 4 give the progress of 8.
  EXPECT_EQ(pistol_->GetUpgradePrice(ParamType::DAMAGE), -1);
  EXPECT_FALSE(pistol_->AddParam(ParamType::DAMAGE));
  EXPECT_EQ(pistol_->GetCompleteSteps(ParamType::DAMAGE), 2);
  EXPECT_EQ(pistol_->GetProgress(ParamType::DAMAGE), 8);
  // Both purchases write the same line: level_param is 1 from the first step on, and level_weapon
  // is one above currentLevel, which is still 0.
  EXPECT_EQ(AnalyticsText(),
            std::string(R"({"event": "weapons_param_up", "params": {"weapon": "Pistol", )"
                        R"("level_weapon": 1, "param": "DAMAGE", "level_param": 1, )"
                        R"("level_number": 6, "coins": 0}})"
                        "\n") +
                R"({"event": "weapons_param_up", "params": {"weapon": "Pistol", )"
                R"("level_weapon": 1, "param": "DAMAGE", "level_param": 1, )"
                R"("level_number": 6, "coins": 0}})"
                "\n");
}

TEST_F(WeaponPresetsTest, AWeaponLevelNeedsEveryParameterLevel) {
  pistol_->AddParam(ParamType::DAMAGE);
  pistol_->AddParam(ParamType::DAMAGE);
  pistol_->AddParam(ParamType::RELOAD);
  pistol_->AddParam(ParamType::RELOAD);
  EXPECT_FALSE(pistol_->IsItPossibleToUpgradeWeapons());
  pistol_->AddParam(ParamType::ACCURACY);
  pistol_->AddParam(ParamType::ACCURACY);
  EXPECT_TRUE(pistol_->IsItPossibleToUpgradeWeapons());

  EXPECT_TRUE(pistol_->UpLevel());
  EXPECT_TRUE(pistol_->TryUpgradeLevel());

  EXPECT_EQ(pistol_->currentLevel, 1);
  EXPECT_FALSE(pistol_->IsItPossibleToUpgradeWeapons());
  // The prices move on only with the weapon's level, while the bonuses checked below came earlier,
  // with the completed parameter levels: reload went from 1.5 to 2.5.
  EXPECT_EQ(pistol_->GetUpgradePrice(ParamType::RELOAD), 30);
  EXPECT_EQ(pistol_->GetNeedStepsUpgradeWeapon(), 9);
  EXPECT_FLOAT_EQ(pistol_->settings.timeReload, 2.5f);
  EXPECT_FLOAT_EQ(pistol_->settings.radiusRange, 21.0f);
}

TEST_F(WeaponPresetsTest, BuyingEverythingReachesTheLastLevelAndStops) {
  int levelEvents = 0;
  BaseCore::Events::WeaponMaxLevel.Subscribe(this, [&levelEvents] { ++levelEvents; });

  BuyEverything();

  EXPECT_EQ(pistol_->currentLevel, 2);
  EXPECT_TRUE(pistol_->IsMaxLevel());
  // WeaponMaxLevel is raised by both gains, 0 to 1 and 1 to 2, and not just by the one that
  // reaches the end.
  EXPECT_EQ(levelEvents, 2);
  for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY}) {
    EXPECT_FALSE(pistol_->IsItParamCanBeUpgraded(type));
    EXPECT_EQ(pistol_->GetProgress(type), 20);
  }
  EXPECT_FALSE(pistol_->TryUpgradeLevel());
  // The second parameter level adds 2 where the first added 1, so damage goes 10, 11, 13 and
  // reload 1.5, 2.5, 4.5.
  EXPECT_FLOAT_EQ(pistol_->settings.damage, 13.0f);
  EXPECT_FLOAT_EQ(pistol_->settings.timeReload, 4.5f);
  EXPECT_FLOAT_EQ(pistol_->settings.radiusRange, 23.0f);
  EXPECT_FLOAT_EQ(pistol_->settings.radiusRangeBig, 40.0f);
}

TEST_F(WeaponPresetsTest, UpLevelAnnouncesEveryGainThatStartsBelowTheLastLevel) {
  struct Case {
    int from;
    bool raised;
    int to;
    bool announced;
  };
  // maxLevel is 3.
  for (const Case& c : {Case{0, true, 1, true}, Case{1, true, 2, true}, Case{2, true, 3, false},
                        Case{3, true, 4, false}, Case{4, false, 4, false}}) {
    SCOPED_TRACE(c.from);
    // Drops the subscription of the row before, whose lambda refers to a variable that no longer
    // exists.
    BaseCore::Events::ResetAll();
    bool announced = false;
    BaseCore::Events::WeaponMaxLevel.Subscribe(this, [&announced] { announced = true; });
    pistol_->currentLevel = c.from;
    // The announcement depends on the level before the gain: starting from 0 or 1 it comes, from 2
    // it does not, although the level still rises to 3. Only at 4, one past maxLevel, is the gain
    // refused.
    EXPECT_EQ(pistol_->UpLevel(), c.raised);
    EXPECT_EQ(pistol_->currentLevel, c.to);
    EXPECT_EQ(announced, c.announced);
  }
}

TEST_F(WeaponPresetsTest, OpenProgressFractions) {
  struct Case {
    glm::ivec2 window;
    int progress;
    float open;
    float previous;
  };
  // The open values match progress / (y - x + 1), capped at 1: 3 in the window 0..5 gives 3/6, and
  // 7 in 6..12 gives 7/7. The previous value is 1/y lower but not below 0, so 0.5 - 1/5 = 0.3. A
  // window ending at 0 and a reversed one both give 0.
  for (const Case& c :
       {Case{{0, 5}, 3, 0.5f, 0.3f}, Case{{0, 5}, 0, 0.0f, 0.0f}, Case{{1, 5}, 5, 1.0f, 0.8f},
        Case{{1, 5}, 9, 1.0f, 0.8f}, Case{{6, 12}, 7, 1.0f, 1.0f - 1.0f / 12.0f},
        Case{{0, 0}, 0, 0.0f, 0.0f}, Case{{5, 2}, 1, 0.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << c.window.x << ".." << c.window.y << " at " << c.progress);
    pistol_->intervalProgress = c.window;
    pistol_->openProgress = c.progress;
    EXPECT_FLOAT_EQ(pistol_->GetOpenProggress(), c.open);
    EXPECT_NEAR(pistol_->GetPreviousOpenProggress(), c.previous, 1e-6f);
  }
}

}  // namespace
}  // namespace Game::Weapon
