#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace Game {

// The level catalogue. So far it keeps the bonus-level cursor; the catalogue entries come with
// the level flow.
class LevelsData : public engine::Asset {
  ENGINE_TYPE(LevelsData) {
    type.Field("prefsLevelMeleeCombat", &LevelsData::prefsLevelMeleeCombat);
  }

  // Preference key of the bonus-level cursor.
  std::string prefsLevelMeleeCombat = "level_melee_combat";

  // Reads the cursor.
  void Load();
  // The cursor is written only when a bonus level is handed out.
  void Save();
  // Cursor back to 0 and its key deleted.
  void Reset();

 private:
  // Position in the reached melee levels of the next bonus level.
  int _currentLevelMeleeCombatEnabled = 0;
};
ENGINE_REGISTER(LevelsData)

}  // namespace Game
