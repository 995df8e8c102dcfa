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
// A parameter's file holds the whole record, but only its progress (the level being bought and
// the steps bought of each level) is read back: the needs, prices, bonuses and displayed values
// are the game's authored data, and a file that holds others is told in a warning naming the
// fields. The progress read is held to what the game can have sold (KeepProgressInBounds).
//
// Any failure is logged and skips only what it guards: the four weapon keys go together (the
// first failure skips the rest of them), each parameter on its own. What was not read keeps its
// value in memory. A parameter file with damaged fields gives its good fields and keeps the
// authored value of each bad one; the damaged file is kept aside as <file>.corrupt, so the next
// save writes anew.
class WeaponSaveFiles {
 public:
  explicit WeaponSaveFiles(WeaponPresets& weapon) : _weapon(weapon) {}

  void Save();
  void Load();
  void Delete();
  // Whether any of the weapon's files is on disk.
  bool AnyStored() const;
  // Moves every file of the weapon that is on disk to <file> + suffix, for a person to recover;
  // returns how many were moved.
  int SetAside(std::string_view suffix);

  std::string WeaponKey(std::string_view suffix) const;
  std::string ParamKey(BaseCore::ParamType type) const;

 private:
  void SaveWeaponKeys();
  void LoadWeaponKeys();
  // Which parameters were read from their files, in order.
  std::vector<bool> LoadParams();
  // The authored parameter with the stored progress, or none when nothing of it can be used.
  static std::optional<WeaponParam> ReadParam(const nlohmann::json& stored,
                                              const WeaponParam& authored, const std::string& path);
  static void ReportGameDataOverridden(const nlohmann::json& read, const nlohmann::json& authored,
                                       const std::string& path);
  static void CollectDifferences(const nlohmann::json& read, const nlohmann::json& authored,
                                 const nlohmann::json::json_pointer& at,
                                 std::vector<std::string>& differing);
  std::vector<std::string> FilePaths() const;

  WeaponPresets& _weapon;
};

}  // namespace Game::Weapon
