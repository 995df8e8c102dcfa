/*
 * Adds an upgrade bonus to a set of firing statistics or replaces the whole set. Counts and damage
 * are plain sums, while spreads and reload time go through a helper with a floor, as a negative
 * bonus could use them up.
 */
#include "game/weapon/ShootingSettings.h"

namespace Game::Weapon {

namespace {

// A spread or reload time of zero would make the weapon perfect or instant.
constexpr float kSmallestPositive = 0.1f;

// A zero bonus returns before the floor applies, so a field already at zero stays there. A reload
// time of 1.5 with a bonus of -2 sums to -0.5 and becomes 0.1.
void AddKeepingPositive(float& field, float bonus) {
  if (bonus == 0.0f) return;
  field += bonus;
  if (field <= 0.0f) field = kSmallestPositive;
}

}  // namespace

void ShootingSettings::Increase(const ShootingSettings& settings) {
  if (settings.amountShots != 0) amountShots += settings.amountShots;
  if (settings.amountBuckshot != 0) amountBuckshot += settings.amountBuckshot;
  if (settings.damage != 0.0f) damage += settings.damage;
  AddKeepingPositive(radiusRange, settings.radiusRange);
  AddKeepingPositive(radiusRangeBig, settings.radiusRangeBig);
  AddKeepingPositive(timeReload, settings.timeReload);
}

// Copies every field, including those Increase leaves alone.
void ShootingSettings::SetSettings(const ShootingSettings& settings) {
  *this = settings;
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void ShootingSettings::Reflect(::engine::TypeBuilder<ShootingSettings>& type) {
  type.Field("amountShots", &ShootingSettings::amountShots)
      .Field("amountBuckshot", &ShootingSettings::amountBuckshot)
      .Field("damage", &ShootingSettings::damage)
      .Field("radiusRange", &ShootingSettings::radiusRange)
      .Field("radiusRangeBig", &ShootingSettings::radiusRangeBig)
      .Field("maxDistance", &ShootingSettings::maxDistance)
      .Field("timeBetweenShots", &ShootingSettings::timeBetweenShots)
      .Field("timeReload", &ShootingSettings::timeReload)
      .Field("durationAnimReload", &ShootingSettings::durationAnimReload);
}

}  // namespace Game::Weapon
