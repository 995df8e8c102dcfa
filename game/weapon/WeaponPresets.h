#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/weapon/ShootingSettings.h"
#include "game/weapon/WeaponParam.h"

namespace Game::Weapon {

// One weapon: its identity, its unlock window, its base statistics and its three upgradable
// parameters, with the effective statistics they give. Its progress lives in per-key save files;
// a failed read or write is logged and leaves the values in memory as they were.
class WeaponPresets : public engine::Asset {
  ENGINE_TYPE(WeaponPresets);

  // Listed in the weapon lists.
  bool IsOpen = false;
  // Taken by the player: its steps may be bought.
  bool IsReceived = false;
  // First and last level number in which the weapon collects unlock progress, both included.
  glm::ivec2 intervalProgress{0, 5};
  // Levels won inside the window so far.
  int32_t openProgress = 0;
  // The model created in the player's hands.
  engine::Ref<engine::GameObject> Prefab;
  // Effective statistics: the base plus every parameter's bonus. Shooting and the hands keep a
  // reference to it, so upgrades reach them at once.
  ShootingSettings settings;
  // Prefix of the parameters' save keys.
  std::string nameWeapon;
  // Shown to the player.
  std::string textNameWeapon;
  BaseCore::WeaponType type = BaseCore::WeaponType::Shotgun;
  // From 0; shown as currentLevel + 1.
  int32_t currentLevel = 0;
  int32_t maxLevel = 0;
  // At the index of their ParamType.
  std::vector<WeaponParam> weaponParams;

  bool IsMaxLevel() const { return currentLevel >= maxLevel - 1; }
  // Share of the unlock window won, 0 .. 1.
  float GetOpenProggress() const;
  // Where the unlock bar starts before it moves to GetOpenProggress.
  float GetPreviousOpenProggress() const;
  // Raises the level; announces every gain that starts below the last level.
  bool UpLevel();
  bool IsItParamCanBeUpgraded(BaseCore::ParamType type) const;
  // Buys one step of the parameter and reports it; the caller takes the coins.
  bool AddParam(BaseCore::ParamType typeParam);
  // Every parameter has bought out its current level.
  bool IsItPossibleToUpgradeWeapons() const;
  // Moves every parameter to its next level when every one of them has one.
  bool TryUpgradeLevel();
  int GetUpgradePrice(BaseCore::ParamType type) const;
  int GetUpgradeSteps(BaseCore::ParamType type) const;
  int GetCompleteSteps(BaseCore::ParamType type) const;
  int GetProgress(BaseCore::ParamType type) const;
  int GetMaxProgress(BaseCore::ParamType type) const;
  int GetBasicProgress(BaseCore::ParamType type) const;
  int GetOneStepProgress(BaseCore::ParamType type) const;
  // Steps of the current weapon level over the three parameters, needed and bought.
  int GetNeedStepsUpgradeWeapon() const;
  int GetHasStepsUpgradeWeapon() const;

  // Back to level 0 with nothing bought; every weapon but the starting one closes again.
  void ResetAllParams();
  // Recomputes the completed levels, the progress and the effective statistics.
  void UpdateParams();
  void UpdateShootingSettings();
  void ResetShootingSettings();

  void Save();
  void Load();
  // Deletes the weapon's stored keys and files.
  void ResetSave();

  const ShootingSettings& SettingsBase() const { return _settingsBase; }

 private:
  // Null for a type outside the list.
  WeaponParam* Param(BaseCore::ParamType type);
  const WeaponParam* Param(BaseCore::ParamType type) const;

  ShootingSettings _settingsBase;
};
ENGINE_REGISTER(WeaponPresets)

}  // namespace Game::Weapon
