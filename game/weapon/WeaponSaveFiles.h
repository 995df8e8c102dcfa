#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Enums.h"
#include "game/weapon/WeaponParam.h"

namespace Game::Weapon {

class WeaponPresets;

// A weapon's progress in the save files: every value under its own key, in a file of its own
// named after that key. The weapon keys are the weapon type's name followed by "CurrentLevel",
// "IsOpen", "IsReceived" and "OpenProgress"; each parameter is stored whole under the weapon's
// nameWeapon, "_" and the parameter type's name.
//
// Any failure is logged and skips only what it guards: the four weapon keys go together (the
// first failure skips the rest of them), each parameter on its own. What was not read keeps its
// value in memory. A parameter file with damaged fields gives its good fields and keeps the
// authored value of each bad one (all of them, when the record as read breaks the parameter's
// rules); the damaged file is kept aside as <file>.corrupt, so the next save writes anew.
class WeaponSaveFiles {
 public:
  explicit WeaponSaveFiles(WeaponPresets& weapon) : _weapon(weapon) {}

  void Save();
  // A parameter read from its file replaces the authored one, prices and bonuses included.
  void Load();
  void Delete();
  // Whether any of the weapon's files is on disk.
  bool AnyStored() const;
  // Moves every file of the weapon that is on disk to <file> + suffix, for a person to recover.
  void SetAside(std::string_view suffix);

  std::string WeaponKey(std::string_view suffix) const;
  std::string ParamKey(BaseCore::ParamType type) const;

 private:
  void SaveWeaponKeys();
  void LoadWeaponKeys();
  // The stored parameter over the authored one, or none when nothing of it can be used.
  static std::optional<WeaponParam> ReadParam(const nlohmann::json& stored,
                                              const WeaponParam& authored, const std::string& path);
  std::vector<std::string> FilePaths() const;

  WeaponPresets& _weapon;
};

}  // namespace Game::Weapon
