#include "game/LevelsData.h"

#include "core/Platform.h"
#include "engine/storage/prefs.h"

namespace Game {

void LevelsData::Load() {
  _currentLevelMeleeCombatEnabled = BaseCore::Platform::Prefs().GetInt(prefsLevelMeleeCombat, 0);
}

void LevelsData::Save() {}

void LevelsData::Reset() {
  _currentLevelMeleeCombatEnabled = 0;
  BaseCore::Platform::Prefs().DeleteKey(prefsLevelMeleeCombat);
}

}  // namespace Game
