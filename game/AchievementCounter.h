#pragma once

#include <cstdint>

#include "core/Enums.h"
#include "engine/core/type_registry.h"

namespace Game {

// The critical hits of the current level and the coins they earned, per body region; the win
// screen pays them.
struct AchievementCounter {
  ENGINE_TYPE(AchievementCounter);

  // One critical hit of this kind worth `price` coins, rounded to the nearest whole coin with
  // halves to even. A type that is no critical hit counts nothing.
  void IncreaseCounter(BaseCore::AchievementType achievementType, float price);
  void ResetCounter();

  int32_t headShot = 0;
  int32_t bodyBlast = 0;
  int32_t armShot = 0;
  int32_t legShot = 0;
  int32_t coinCounterHeadShot = 0;
  int32_t coinCounterBodyShot = 0;
  int32_t coinCounterArmShot = 0;
  int32_t coinCounterLegShot = 0;
};

}  // namespace Game
