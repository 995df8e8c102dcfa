/*
 * Empties the fourteen static controller references one by one, so an entry added to the class
 * needs its line here too.
 */
#include "core/Controllers.h"

namespace BaseCore {

void Controllers::Reset() {
  Camera = nullptr;
  MyInput = nullptr;
  Game = nullptr;
  SkinEnemy = nullptr;
  SkinLevel = nullptr;
  Level = nullptr;
  Player = nullptr;
  FpsAnalytics = nullptr;
  WeaponsController = nullptr;
  Achievements = nullptr;
  UI = nullptr;
  DamageNumber = nullptr;
  Garage = nullptr;
  WeaponReceiving = nullptr;
}

}  // namespace BaseCore
