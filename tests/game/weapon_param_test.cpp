/*
 * Checks the upgrade record of one weapon parameter: buying steps, completing levels, the progress
 * shown, the bonus that applies and the validation of loaded data. Each test builds the record
 * from JSON, in most cases calls Reset to derive the step totals, and then buys steps or edits the
 * conditions directly. Buying never moves to the next level by itself, so callers alternate
 * UpgradeCondition with SwitchUpgradeLevel.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/record_json.h"
#include "game/weapon/WeaponParam.h"

namespace Game::Weapon {
namespace {

using nlohmann::json;

// Three levels of 2, 3 and 3 steps; the level bonuses add 1, 2 and 4 damage.
json ParamJson(int maxProgress = 20) {
  // Entry 0 of both lists stands for the state before the first level. Its need and has of 5 are
  // there so that a test can see Reset clear them. Each later level has one price per step, and
  // the needs of 2, 3 and 3 add up to 8 steps.
  return {{"type", "DAMAGE"},
          {"_maxLevel", 4},
          {"_maxProgress", maxProgress},
          {"levelCondition",
           {{{"need", 5}, {"has", 5}},
            {{"need", 2}, {"price", {10, 20}}},
            {{"need", 3}, {"price", {30, 40, 50}}},
            {{"need", 3}, {"price", {60, 70, 80}}}}},
          {"shootingParam", {json::object(), {{"damage", 1}}, {{"damage", 2}}, {{"damage", 4}}}}};
}

// A record that can't be read marks the test as failed and yields a default one, so the caller
// always has an object to work with.
WeaponParam Load(const json& j) {
  engine::Result<WeaponParam> param = engine::RecordFromJson<WeaponParam>(j, "param");
  EXPECT_TRUE(param.ok()) << param.error();
  return param.ok() ? param.value() : WeaponParam{};
}

// Reset puts the record on level 1 and derives its totals: 8 steps in all, and 20 / 8 = 2.5 kept
// as the whole number 2. The price and step count then come from level 1, whose first step costs
// 10.
TEST(WeaponParamTest, ResetStartsAtTheFirstLevelAndCountsTheSteps) {
  WeaponParam param = Load(ParamJson());
  param.Reset();

  EXPECT_EQ(param.Level(), 1);
  EXPECT_EQ(param.levelCondition[0].need, 0);
  EXPECT_EQ(param.levelCondition[0].has, 0);
  EXPECT_EQ(param.amountUpgradeSteps, 8);
  EXPECT_EQ(param.oneStepProgress, 2);
  EXPECT_EQ(param.Progress(), 0);
  EXPECT_EQ(param.GetUpgradePrice(), 10);
  EXPECT_EQ(param.GetUpgradeSteps(), 2);
}

// The needs add up to 0, so the value of one step must be set to 0 without dividing 50 by that
// sum.
TEST(WeaponParamTest, AParameterWithoutStepsHasNoStepValue) {
  WeaponParam param = Load({{"levelCondition", {json::object(), {{"need", 0}}}},
                            {"shootingParam", {json::object(), json::object()}},
                            {"_maxProgress", 50}});
  param.Reset();
  EXPECT_EQ(param.amountUpgradeSteps, 0);
  EXPECT_EQ(param.oneStepProgress, 0);
  EXPECT_EQ(param.Progress(), 0);
}

// Level 1 takes two steps, at 10 and then 20. After the second the level is complete and its bonus
// of 1 applies, but the record stays on it: the price is -1 and a further purchase returns false
// without counting a step.
TEST(WeaponParamTest, BuyingOutALevelCompletesItAndEndsItsPrices) {
  WeaponParam param = Load(ParamJson());
  param.Reset();

  EXPECT_TRUE(param.UpgradeCondition());
  EXPECT_EQ(param.GetUpgradePrice(), 20);
  EXPECT_EQ(param.LevelComplete(), 0);
  EXPECT_TRUE(param.UpgradeCondition());

  EXPECT_TRUE(param.IsLevelCompleted());
  EXPECT_EQ(param.LevelComplete(), 1);
  EXPECT_EQ(param.GetUpgradePrice(), -1);
  EXPECT_FALSE(param.IsItConditionCanBeUpgraded());
  EXPECT_FALSE(param.UpgradeCondition());
  EXPECT_EQ(param.GetCompleteSteps(), 2);
  EXPECT_FLOAT_EQ(param.GetShootingParam().damage, 1.0f);
}

// Progress comes from the share of all steps and not from adding up the rounded step value: eight
// steps of 2 would give 16, yet the full record must show 20. Out of 100, one step is 12.5 and
// gives 12, while three are 37.5 and give 38.
TEST(WeaponParamTest, ProgressRoundsHalfToEven) {
  struct Case {
    int steps;
    int maxProgress;
    int progress;
  };
  // 1/8 of 20 is 2.5, 3/8 of 20 is 7.5, 5/8 of 20 is 12.5.
  for (const Case& c : {Case{1, 20, 2}, Case{3, 20, 8}, Case{5, 20, 12}, Case{8, 20, 20},
                        Case{1, 100, 12}, Case{3, 100, 38}}) {
    SCOPED_TRACE(::testing::Message() << c.steps << " steps of " << c.maxProgress);
    WeaponParam param = Load(ParamJson(c.maxProgress));
    param.Reset();
    for (int i = 0; i < c.steps; ++i) {
      // A completed level takes no more steps, so the loop moves on before the third and the sixth
      // step, after 2 and 5 have been bought.
      if (!param.IsItConditionCanBeUpgraded()) param.SwitchUpgradeLevel();
      ASSERT_TRUE(param.UpgradeCondition());
    }
    EXPECT_EQ(param.currentSteps, c.steps);
    EXPECT_EQ(param.Progress(), c.progress);
  }
}

// Level 3 is fully bought while level 2 has nothing. The search must not stop at that gap, so
// level 3 and its bonus of 4 count.
TEST(WeaponParamTest, TheHighestCompletedLevelCountsEvenOutOfOrder) {
  WeaponParam param = Load(ParamJson());
  param.Reset();
  param.levelCondition[1].has = 2;
  param.levelCondition[3].has = 3;

  // The has values were written directly, bypassing UpgradeCondition, so the completed level has
  // to be worked out again.
  param.IdentifyCurrentLevel();

  EXPECT_EQ(param.LevelComplete(), 3);
  EXPECT_FLOAT_EQ(param.GetShootingParam().damage, 4.0f);
}

TEST(WeaponParamTest, TheLastLevelCannotBeLeft) {
  WeaponParam param = Load(ParamJson());
  param.Reset();
  int levels = 0;
  while (true) {
    // Buys until the level refuses, then moves on if another level exists. From level 1 that
    // allows two moves, to 2 and 3, and the loop ends there with all 8 steps bought.
    while (param.UpgradeCondition()) {
    }
    if (!param.IsItLevelCanBeUpgraded()) break;
    param.SwitchUpgradeLevel();
    ++levels;
  }
  EXPECT_EQ(levels, 2);
  EXPECT_EQ(param.Level(), 3);
  EXPECT_EQ(param.LevelComplete(), 3);
  EXPECT_EQ(param.Progress(), 20);
  EXPECT_EQ(param.GetUpgradePrice(), -1);
}

// The problem text begins with the path of the field at fault, down to the entry, as in
// levelCondition/1/price.
TEST(WeaponParamTest, ValidateNamesWhatCannotBePlayed) {
  struct Case {
    const char* what;
    json patch;
    const char* field;
  };
  const Case cases[] = {
      {"no conditions", {{"levelCondition", json::array()}}, "levelCondition"},
      {"level beyond the conditions", {{"_level", 9}}, "_level"},
      {"more levels than conditions", {{"_maxLevel", 7}}, "_maxLevel"},
      {"bonus missing", {{"shootingParam", {json::object()}}}, "shootingParam"},
      {"too few prices",
       {{"levelCondition", {json::object(), {{"need", 2}, {"price", {10}}}}}},
       "levelCondition/1/price"},
      {"more bought than needed",
       {{"levelCondition", {json::object(), {{"need", 1}, {"has", 2}, {"price", {10}}}}}},
       "levelCondition/1/has"},
  };
  // The unpatched record must pass first, so that a problem found below comes from the patch.
  WeaponParam sound = Load(ParamJson());
  sound.Reset();
  EXPECT_FALSE(sound.Validate().has_value());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json j = ParamJson();
    j["_level"] = 2;
    // A merge patch replaces arrays whole, so a patched levelCondition takes the place of all four
    // entries instead of being mixed with them.
    j.merge_patch(c.patch);
    // The patched lists are shorter than the original maximum of 4 levels. Lowering it to 2 keeps
    // that mismatch from being reported in place of the field under test.
    if (c.patch.contains("levelCondition") && !c.patch.contains("_maxLevel")) j["_maxLevel"] = 2;
    std::optional<std::string> problem = Load(j).Validate();
    ASSERT_TRUE(problem.has_value());
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // and leaves the rest of the wording free.
    EXPECT_EQ(problem->rfind(c.field, 0), 0u) << *problem;
  }
}

// Level 9 points far past the single condition, and neither Reset nor Validate has run. Each query
// must check the index itself and give its neutral answer: -1 for the price, 0 steps, false, and a
// bonus of 0.
TEST(WeaponParamTest, AnUnplayableRecordAnswersSafely) {
  WeaponParam param = Load({{"_level", 9}, {"levelCondition", {json::object()}}});
  EXPECT_EQ(param.GetUpgradePrice(), -1);
  EXPECT_EQ(param.GetUpgradeSteps(), 0);
  EXPECT_FALSE(param.IsLevelCompleted());
  EXPECT_FALSE(param.UpgradeCondition());
  EXPECT_FLOAT_EQ(param.GetShootingParam().damage, 0.0f);
}

}  // namespace
}  // namespace Game::Weapon
