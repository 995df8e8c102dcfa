/*
 * Keeps the tutorial flag in the preference store as 1 or 0 and lists the fields that authored
 * data can fill.
 */
#include "core/GameSettings.h"

#include "core/Const.h"
#include "core/Platform.h"
#include "engine/storage/prefs.h"

namespace BaseCore {

void GameSettings::Load() {
  // The second argument is the default for a missing key. A stored value other than 1 reads as not
  // completed.
  IsTutorialCompleted = Platform::Prefs().GetInt(Const::PREFS_TUTORIAL_COMPLETED, 1) == 1;
}

void GameSettings::Save() {
  Platform::Prefs().SetInt(Const::PREFS_TUTORIAL_COMPLETED, IsTutorialCompleted ? 1 : 0);
}

void GameSettings::Reset() {
  // Changes only the value in memory; the store keeps the old flag until Save runs.
  IsTutorialCompleted = false;
}

}  // namespace BaseCore

namespace BaseCore {

void GameSettings::Reflect(::engine::TypeBuilder<GameSettings>& type) {
  // Start-up dereferences prefabGarage to create the garage, hence the Required mark after it.
  type.Field("IsTutorialCompleted", &GameSettings::IsTutorialCompleted)
      .Field("SlowMotionCurve2", &GameSettings::SlowMotionCurve2)
      .Field("prefabGarage", &GameSettings::prefabGarage)
      .Required()
      .Field("prefabBullet", &GameSettings::prefabBullet)
      .Field("prefabsUI", &GameSettings::prefabsUI)
      .Field("levelBonus", &GameSettings::levelBonus)
      .Field("levelBossBonus", &GameSettings::levelBossBonus)
      .Field("IsApplyColorDeath", &GameSettings::IsApplyColorDeath)
      .Field("AdditionalEffectOfHitBat", &GameSettings::AdditionalEffectOfHitBat)
      .Field("_numberRepeatLevel", &GameSettings::_numberRepeatLevel)
      .Field("_maxAmountShowRewardedAd", &GameSettings::_maxAmountShowRewardedAd);
}

}  // namespace BaseCore
