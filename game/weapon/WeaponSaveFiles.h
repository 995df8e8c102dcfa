#pragma once

#include <string>

#include "core/Enums.h"

namespace Game::Weapon {

class WeaponPresets;

// A weapon's progress in the save files: every value under its own key, in a file of its own
// named after that key. The weapon keys are the weapon type's name followed by "CurrentLevel",
// "IsOpen", "IsReceived" and "OpenProgress"; each parameter is stored whole under the weapon's
// nameWeapon, "_" and the parameter type's name.
//
// Any failure is logged and skips only what it guards: the four weapon keys go together (the
// first failure skips the rest of them), each parameter on its own. What was not read keeps its
// value in memory.
class WeaponSaveFiles {
 public:
  explicit WeaponSaveFiles(WeaponPresets& weapon) : _weapon(weapon) {}

  void Save();
  // A parameter read from its file replaces the authored one, prices and bonuses included.
  void Load();
  void Delete();

  std::string WeaponKey(std::string_view suffix) const;
  std::string ParamKey(BaseCore::ParamType type) const;

 private:
  void SaveWeaponKeys();
  void LoadWeaponKeys();

  WeaponPresets& _weapon;
};

}  // namespace Game::Weapon
