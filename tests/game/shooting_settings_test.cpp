/*
 * Checks how a bonus is added onto weapon settings: which fields take it, where a sum is stopped,
 * and which fields ignore it.
 */
#include <gtest/gtest.h>

#include "game/weapon/ShootingSettings.h"

namespace Game::Weapon {
namespace {

// Gives the fields nonzero values, so one that is wrongly overwritten or cleared shows up.
ShootingSettings Base() {
  ShootingSettings base;
  base.amountShots = 6;
  base.amountBuckshot = 4;
  base.damage = 10.0f;
  base.radiusRange = 0.3f;
  base.radiusRangeBig = 40.0f;
  base.maxDistance = 50.0f;
  base.timeBetweenShots = 0.3f;
  base.timeReload = 1.5f;
  base.durationAnimReload = 1.0f;
  return base;
}

TEST(ShootingSettingsTest, IncreaseAddsTheUpgradableFields) {
  // Value initialisation zeroes the fields not set below, so radiusRange gets no bonus and must
  // stay at 0.3.
  ShootingSettings bonus{};
  bonus.amountShots = 2;
  bonus.amountBuckshot = -1;
  bonus.damage = 2.5f;
  bonus.radiusRangeBig = -10.0f;
  bonus.timeReload = -0.5f;
  ShootingSettings settings = Base();

  settings.Increase(bonus);

  EXPECT_EQ(settings.amountShots, 8);
  EXPECT_EQ(settings.amountBuckshot, 3);
  EXPECT_FLOAT_EQ(settings.damage, 12.5f);
  EXPECT_FLOAT_EQ(settings.radiusRange, 0.3f);
  EXPECT_FLOAT_EQ(settings.radiusRangeBig, 30.0f);
  EXPECT_FLOAT_EQ(settings.timeReload, 1.0f);
}

TEST(ShootingSettingsTest, SpreadsAndReloadNeverDropToZeroOrBelow) {
  struct Case {
    float base;
    float bonus;
    float result;
  };
  // A sum at or below zero becomes 0.1, so 0.3 - 0.5 and 0.3 - 0.3 end alike. Zero with no bonus
  // stays zero, so an unset spread is not raised.
  for (const Case& c : {Case{0.3f, -0.5f, 0.1f}, Case{0.3f, -0.3f, 0.1f}, Case{0.3f, 0.0f, 0.3f},
                        Case{0.0f, 0.0f, 0.0f}, Case{2.0f, -1.5f, 0.5f}}) {
    SCOPED_TRACE(::testing::Message() << c.base << " + " << c.bonus);
    ShootingSettings settings{};
    // Three fields follow the same rule and are checked together.
    settings.radiusRange = settings.radiusRangeBig = settings.timeReload = c.base;
    ShootingSettings bonus{};
    bonus.radiusRange = bonus.radiusRangeBig = bonus.timeReload = c.bonus;

    settings.Increase(bonus);

    EXPECT_FLOAT_EQ(settings.radiusRange, c.result);
    EXPECT_FLOAT_EQ(settings.radiusRangeBig, c.result);
    EXPECT_FLOAT_EQ(settings.timeReload, c.result);
  }
}

TEST(ShootingSettingsTest, RangeShotSpacingAndReloadClipAreNotUpgradable) {
  ShootingSettings bonus{};
  // These bonuses are large enough that adding any of them would clearly break the checks below.
  bonus.maxDistance = 100.0f;
  bonus.timeBetweenShots = -0.2f;
  bonus.durationAnimReload = 3.0f;
  ShootingSettings settings = Base();

  settings.Increase(bonus);

  EXPECT_FLOAT_EQ(settings.maxDistance, 50.0f);
  EXPECT_FLOAT_EQ(settings.timeBetweenShots, 0.3f);
  EXPECT_FLOAT_EQ(settings.durationAnimReload, 1.0f);
}

}  // namespace
}  // namespace Game::Weapon
