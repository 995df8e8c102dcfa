#include "core/GameSettings.h"

#include "core/Const.h"
#include "core/Platform.h"
#include "engine/storage/prefs.h"

namespace BaseCore {

void GameSettings::Load() {
  IsTutorialCompleted = Platform::Prefs().GetInt(Const::PREFS_TUTORIAL_COMPLETED, 1) == 1;
}

void GameSettings::Save() {
  Platform::Prefs().SetInt(Const::PREFS_TUTORIAL_COMPLETED, IsTutorialCompleted ? 1 : 0);
}

void GameSettings::Reset() {
  IsTutorialCompleted = false;
}

}  // namespace BaseCore
