#pragma once

#include <cstdint>

#include "engine/core/type_registry.h"

namespace Game::Weapon {

// Firing statistics of a weapon: its base, its effective values, or one parameter's bonus.
struct ShootingSettings {
  ENGINE_TYPE(ShootingSettings);

  // Shots in one magazine.
  int32_t amountShots = 0;
  // Pellets of one cartridge; for single-bullet weapons the damage repetitions of a hit.
  int32_t amountBuckshot = 0;
  // Of one pellet.
  float damage = 0.0f;
  // Spread radii around the screen centre, logical pixels (CSS pixels in the browser).
  float radiusRange = 0.0f;
  float radiusRangeBig = 0.0f;
  // World units.
  float maxDistance = 0.0f;
  // Seconds.
  float timeBetweenShots = 0.05f;
  float timeReload = 0.0f;
  // Length of the reload clip, seconds.
  float durationAnimReload = 0.0f;

  // Adds a bonus field by field, leaving alone every field the bonus has at zero. Spreads and
  // the reload time never drop to zero or below: such a sum becomes 0.1. Range, shot spacing and
  // the reload clip are not upgradable and stay as they are.
  void Increase(const ShootingSettings& settings);
  void SetSettings(const ShootingSettings& settings);
};

}  // namespace Game::Weapon
