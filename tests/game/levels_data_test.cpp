/*
 * Checks how a catalogue of levels labels its entries, remembers which ones the player has reached
 * and hands out bonus melee levels in turn. The fixture builds seven entries, the last one empty,
 * and resets them, so each test starts with all of them closed. Tests then open entries by
 * fetching them by index and watch the effect through the entries, through Pick and through the
 * stored preferences. Fetching and picking both change state, so the order of calls inside a test
 * matters.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "tests/core/game_test_support.h"

namespace Game {
namespace {

using BaseCore::GameType;
using BaseCore::WeaponType;

// Catalogue: 0 shooting street, 1-3 melee A, B, C, 4 shooting, 5 melee D, 6 without a template.
class LevelsDataTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    std::vector<LevelData> entries;
    const std::vector<std::pair<std::string, GameType>> levels = {
        {"Street_One", GameType::Shooting}, {"Melee_A", GameType::MeleeCombat},
        {"Melee_B", GameType::MeleeCombat}, {"Melee_C", GameType::MeleeCombat},
        {"Yard", GameType::Shooting},       {"Melee_D", GameType::MeleeCombat}};
    for (const auto& [name, type] : levels) {
      Level& level = app_.scene().CreateObject(name).AddComponent<Level>();
      level.GameType = type;
      LevelData entry;
      entry.prefab = &level;
      entry.GameType = type;
      entries.push_back(entry);
    }
    // The seventh entry has no prefab, which is why its label is later expected to be the bare
    // number 7.
    entries.emplace_back();
    catalogue_.SetAllLevels(std::move(entries));
    catalogue_.Reset();
  }

  // Each call uses up a turn, because the catalogue moves its melee cursor and stores it. A null
  // entry, given while no melee level is open, becomes "none".
  std::string Pick() {
    LevelData* entry = catalogue_.GetLevelDataMeleeCombatEnabled();
    return entry ? entry->prefab.Get().value()->gameObject().name() : "none";
  }

  LevelsData catalogue_;
};

TEST_F(LevelsDataTest, ResetClosesEveryEntryAndLabelsThem) {
  // This fetch opens the entry as well as returning it, so there is something for Reset to close
  // and for Save to write.
  catalogue_.GetLevelDataByIndex(1).firstLevelNumber = 2;
  catalogue_.Save();
  catalogue_.Reset();
  for (const LevelData& entry : catalogue_.AllLevels()) {
    EXPECT_FALSE(entry.enabled);
    EXPECT_EQ(entry.firstLevelNumber, -1);
  }
  EXPECT_FALSE(catalogue_.AreThereLevelsMeleeCombat());
  EXPECT_FALSE(prefs().HasKey("level_data_1"));
  EXPECT_FALSE(prefs().HasKey("first_level_number_1"));
  // Labels count from one, so index 0 shows as 1.
  EXPECT_EQ(catalogue_.AllLevels()[0]._name, "1 close ---> Street_One, Shooting, ");
  EXPECT_EQ(catalogue_.AllLevels()[6]._name, "7");
  EXPECT_EQ(catalogue_.AmountLevels(), 7);
}

TEST_F(LevelsDataTest, LabelNamesTheBossAndTheRewardWeapon) {
  LevelData& boss = catalogue_.GetLevelDataByIndex(1);
  boss.IsBossLevel = true;
  boss.WeaponsLevel = WeaponType::Pistol;
  catalogue_.Update();
  EXPECT_EQ(catalogue_.AllLevels()[1]._name, "2 open ---> Melee_A, MeleeCombat, Boss, Pistol");
  // End stands for no reward weapon, so the label stops after the separator.
  boss.WeaponsLevel = WeaponType::End;
  catalogue_.Update();
  EXPECT_EQ(catalogue_.AllLevels()[1]._name, "2 open ---> Melee_A, MeleeCombat, Boss, ");
}

TEST_F(LevelsDataTest, ReachingAMeleeLevelMakesItABonusLevelAtOnce) {
  EXPECT_EQ(Pick(), "none");
  catalogue_.GetLevelDataByIndex(0);
  EXPECT_FALSE(catalogue_.AreThereLevelsMeleeCombat());
  catalogue_.GetLevelDataByIndex(2);
  EXPECT_TRUE(catalogue_.AreThereLevelsMeleeCombat());
  EXPECT_EQ(Pick(), "Melee_B");
}

TEST_F(LevelsDataTest, BonusLevelsComeInTurnAndTheCursorIndexesTheRebuiltList) {
  // Opened out of order on purpose: the picks still come in catalogue order.
  for (int index : {3, 1, 2})
    catalogue_.GetLevelDataByIndex(index);
  std::vector<std::string> picks;
  std::vector<int> stored;
  for (int pick = 0; pick < 4; ++pick) {
    picks.push_back(Pick());
    stored.push_back(prefs().GetInt("level_melee_combat", -1));
  }
  EXPECT_EQ(picks, (std::vector<std::string>{"Melee_A", "Melee_B", "Melee_C", "Melee_A"}));
  // The stored position keeps growing past the three open levels: the fourth pick stores 3 yet
  // returns Melee_A again.
  EXPECT_EQ(stored, (std::vector<int>{0, 1, 2, 3}));

  Pick();
  Pick();
  // Six picks have finished two rounds, so the newly opened Melee_D comes next instead of a third
  // Melee_A.
  catalogue_.GetLevelDataByIndex(5);
  EXPECT_EQ(Pick(), "Melee_D");
}

TEST_F(LevelsDataTest, SaveAndLoadKeepTheHistoryButNotTheCursor) {
  catalogue_.GetLevelDataByIndex(1).firstLevelNumber = 4;
  catalogue_.GetLevelDataByIndex(2).firstLevelNumber = 7;
  Pick();
  Pick();
  catalogue_.Save();
  Restart();

  LevelsData reloaded;
  std::vector<LevelData> entries = catalogue_.AllLevels();
  // Wrong values such as index 99 are planted so that the checks below can pass only if Load
  // overwrites them.
  for (LevelData& entry : entries)
    entry = LevelData{"", 99, false, 0, entry.prefab, entry.GameType};
  reloaded.SetAllLevels(std::move(entries));
  reloaded.Load();
  for (int index = 0; index < reloaded.AmountLevels(); ++index) {
    const LevelData& entry = reloaded.AllLevels()[static_cast<size_t>(index)];
    EXPECT_EQ(entry.index, index);
    EXPECT_EQ(entry.enabled, index == 1 || index == 2) << index;
  }
  EXPECT_EQ(reloaded.AllLevels()[1].firstLevelNumber, 4);
  EXPECT_EQ(reloaded.AllLevels()[2].firstLevelNumber, 7);
  EXPECT_EQ(reloaded.AllLevels()[0].firstLevelNumber, -1);
  EXPECT_TRUE(reloaded.AreThereLevelsMeleeCombat());
  // The second pick stored the position it handed out, so Melee_B comes once more.
  EXPECT_EQ(reloaded.GetLevelDataMeleeCombatEnabled()->index, 2);
  // This is the position among the open levels, Melee_A then Melee_B, not the catalogue index 2.
  EXPECT_EQ(prefs().GetInt("level_melee_combat", -1), 1);
}

}  // namespace
}  // namespace Game
