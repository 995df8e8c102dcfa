#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/type_registry.h"
#include "engine/data/lazy_asset.h"
#include "game/Level.h"

namespace Game {

// One entry of the catalogue: the level template and the player's history with it. The level is
// read when it is first entered; what the menu shows of a level before that (its kind, boss
// mark and reward) is written in the entry and must agree with the level's own fields.
struct LevelData {
  ENGINE_TYPE(LevelData);

  // A label for designers; the game never reads it.
  std::string _name;
  int index = 0;
  // The player has reached this level at least once.
  bool enabled = false;
  // The one-based level number under which the player first played it; -1 = not yet.
  int firstLevelNumber = -1;
  engine::LazyAsset<Level> prefab;
  BaseCore::GameType GameType = BaseCore::GameType::Shooting;
  bool IsBossLevel = false;
  BaseCore::WeaponType WeaponsLevel = BaseCore::WeaponType::No;

  // The level template, read on first use; fails with the level file and the JSON pointer,
  // also when the level disagrees with this entry.
  engine::Result<Level*> LoadPrefab();

  // "<value>", then " open"/" close", the template's name, game type, boss mark and reward.
  void SetName(int value);
  void Reset(int newIndex);
};

// The ordered list of all levels, and the reached melee levels from which bonus levels are
// handed out in turn.
class LevelsData : public engine::Asset {
  ENGINE_TYPE(LevelsData);

  // Preference key of the bonus-level cursor.
  std::string prefsLevelMeleeCombat = "level_melee_combat";

  int AmountLevels() const { return static_cast<int>(_allLevels.size()); }
  bool AreThereLevelsMeleeCombat() const { return !_levelsMeleeCombat.empty(); }

  // The entry at `index`, marked reached; a reached melee level becomes a bonus level at once.
  LevelData& GetLevelDataByIndex(int index);
  // The next bonus level, or null (after a warning) when no melee level was reached.
  LevelData* GetLevelDataMeleeCombatEnabled();
  // The level template at `index`, read on first use; null (after logging why) when it fails.
  Level* GetPrefabByIndex(int index);
  const std::vector<LevelData>& AllLevels() const { return _allLevels; }
  void SetAllLevels(std::vector<LevelData> levels);

  void Load();
  // The cursor is written only when a bonus level is handed out.
  void Save();
  void Reset();
  void SaveLevelData(int index);
  // Relabels every entry with its one-based number.
  void Update();

 private:
  void RebuildLevelsMeleeCombat();

  std::vector<LevelData> _allLevels;
  int _currentLevelMeleeCombatEnabled = 0;
  // Points into _allLevels, which keeps its size for the whole run.
  std::vector<LevelData*> _levelsMeleeCombat;
};
ENGINE_REGISTER(LevelsData)

}  // namespace Game
