#pragma once

#include "core/ISettings.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/data/curve_codec.h"
#include "engine/math/curve.h"
#include "game/ui/UIPrefabs.h"

namespace BaseCore {

// Game rules and the templates created while playing. Only the tutorial flag persists.
class GameSettings : public ISettings {
  ENGINE_TYPE(GameSettings);

  bool IsTutorialCompleted = false;
  // Easing of the two-way slow motion.
  engine::AnimationCurve SlowMotionCurve2;
  // The garage scene part, created once at start-up.
  engine::Ref<engine::GameObject> prefabGarage;
  // The visible bullet of a shot.
  engine::Ref<engine::GameObject> prefabBullet;
  // The screens created while playing.
  Game::UI::UIPrefabs prefabsUI;
  // Coins for completing a level.
  int levelBonus = 70;
  // Extra coins for completing a level with a money point.
  int levelBossBonus = 50;
  // Dead enemy parts take the dead colours.
  bool IsApplyColorDeath = false;
  bool AdditionalEffectOfHitBat = false;

  // Catalogue index from which the levels repeat after the last one.
  int NumberRepeatLevel() const { return _numberRepeatLevel; }
  // Rewarded advertisements allowed per level.
  int MaxAmountShowRewardedAd() const { return _maxAmountShowRewardedAd; }

  // A missing "Tutorial" key reads as completed: only a store that saved false shows it again.
  void Load() override;
  void Save() override;
  void Reset() override;

 private:
  int _numberRepeatLevel = 3;
  int _maxAmountShowRewardedAd = 4;
};

}  // namespace BaseCore
