#pragma once

#include "core/Enums.h"
#include "core/ISettings.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// The haptic pattern of each occasion and the spacing between two plays of one pattern.
// Authored only: nothing of it is stored, so its persistence operations have nothing to do.
struct VibrationSettings : public ISettings {
  ENGINE_TYPE(VibrationSettings);

  // Seconds of game time.
  float MinDelayByType = 0.05f;
  HapticType ButtonClick = HapticType::Selection;
  HapticType ShootPlayer = HapticType::LightImpact;
  HapticType Explosion = HapticType::MediumImpact;
  HapticType DestructibleDoor = HapticType::Success;
  HapticType TakingDamage = HapticType::MediumImpact;
  HapticType BatBlow = HapticType::MediumImpact;

  void Save() override {}
  void Load() override {}
  void Reset() override {}
};

}  // namespace BaseCore
