#pragma once

#include <vector>

#include "core/DistanceParameters.h"
#include "core/EnemyPackages.h"
#include "core/Enums.h"
#include "core/ISettings.h"
#include "core/LimbPreset.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Enemy body and knock-back data. Authored only: nothing of it is stored, so its persistence
// operations have nothing to do.
struct LogicSettings : public ISettings {
  ENGINE_TYPE(LogicSettings);

  std::vector<engine::Ref<BaseCore::LimbPreset>> LimbPreset;
  BaseCore::EnemyPackages EnemyPackages;
  DistanceParameters ParamsShortDistance;
  DistanceParameters ParamsMiddleDistance;
  DistanceParameters ParamsLongDistance;

  // The first preset of the type in list order; null when none matches.
  BaseCore::LimbPreset* GetLimbPresetByType(LimbType type) const;
  // Every limb of a zombie is pushed by its preset: each limb type needs exactly one.
  void CheckLimbPresets(engine::LoadContext& context) const;

  void Save() override {}
  void Load() override {}
  void Reset() override {}
};

}  // namespace BaseCore
