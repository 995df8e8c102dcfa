/*
 * Checks that the enumerations and their name tables agree, because authored data refers to values
 * by name and stored data by number. A shared helper compares the size and last entry of a table,
 * then parses each name back to its value. A second test fixes selected numeric values, which must
 * not shift when an enumeration is edited.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/Enums.h"
#include "core/InfoDebug.h"

namespace BaseCore {
namespace {

// Every value of an enumeration must carry its name, or authored data naming it fails to load.
template <class E>
void ExpectNamed(size_t count, E last, const char* lastName) {
  // The argument serves to select the table for E.
  const auto& entries = EnumTableOf(E{}).entries();
  // An ASSERT leaves this helper at once, so back() below is not called on an empty table when a
  // count above zero is expected. The calling test still goes on to the next enumeration.
  ASSERT_EQ(entries.size(), count) << lastName;
  EXPECT_EQ(entries.back().first, lastName);
  EXPECT_EQ(entries.back().second, last);
  for (const auto& [name, value] : entries)
    EXPECT_EQ(engine::ParseEnum<E>(name), value) << name;
}

TEST(EnumsTest, EveryValueIsNamed) {
  ExpectNamed(3, ResultType::lose, "lose");
  ExpectNamed(3, VideoAdsType::Watched, "Watched");
  ExpectNamed(4, StateScreen::Garage, "Garage");
  ExpectNamed(4, GameType::Throwing, "Throwing");
  ExpectNamed(4, StatePlayerType::Dead, "Dead");
  ExpectNamed(6, CheckPointType::Weapons, "Weapons");
  ExpectNamed(17, AnimationType::Attack, "Attack");
  ExpectNamed(9, BehaviorType::FallingFromRoofToRun, "FallingFromRoofToRun");
  ExpectNamed(9, EnemySkinType::WorkerSlow, "WorkerSlow");
  ExpectNamed(15, LimbType::L_Foot, "L_Foot");
  ExpectNamed(24, PartType::RightLeg_Bone, "RightLeg_Bone");
  ExpectNamed(2, MaterialType::ZombieEyes, "ZombieEyes");
  ExpectNamed(7, AchievementType::CriticalHitInLeftLeg, "CriticalHitInLeftLeg");
  ExpectNamed(3, DistanceType::Long, "Long");
  ExpectNamed(5, EmotionType::Sleepy, "Sleepy");
  // The count is of names, not of the numeric range: WeaponType has 5 entries although its last
  // value is 1001.
  ExpectNamed(5, WeaponType::No, "No");
  ExpectNamed(3, ParamType::ACCURACY, "ACCURACY");
  ExpectNamed(10, HapticType::None, "None");
  ExpectNamed(9, InfoDebug::ColorType::green, "green");
}

TEST(EnumsTest, StoredNumbersAreTheAuthoredOnes) {
  EXPECT_EQ(static_cast<int>(WeaponType::AssaultRifle), 2);
  // End and No lie far above the real weapons, so neither can serve as an index into a weapon
  // list.
  EXPECT_EQ(static_cast<int>(WeaponType::End), 1000);
  EXPECT_EQ(static_cast<int>(WeaponType::No), 1001);
  EXPECT_EQ(static_cast<int>(AnimationType::Attack), 16);
  EXPECT_EQ(static_cast<int>(PartType::Hips), 14);
  EXPECT_EQ(static_cast<int>(LimbType::R_Foot), 11);
  EXPECT_EQ(static_cast<int>(HapticType::SoftImpact), 8);
  EXPECT_EQ(engine::EnumName(WeaponType::End), "End");
  EXPECT_EQ(engine::ParseEnum<ResultType>("Win"), std::nullopt);  // names are case-sensitive
}

}  // namespace
}  // namespace BaseCore
