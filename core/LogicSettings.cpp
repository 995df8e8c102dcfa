/*
 * Looks up limb presets by type and names the enemy data fields for authored files.
 */
#include "core/LogicSettings.h"

namespace BaseCore {

BaseCore::LimbPreset* LogicSettings::GetLimbPresetByType(LimbType type) const {
  // Empty list entries are skipped. The type is written BaseCore::LimbPreset because the member of
  // the same name hides it inside the class.
  for (const engine::Ref<BaseCore::LimbPreset>& preset : LimbPreset)
    if (preset && preset->Type == type) return preset.Get();
  return nullptr;
}

}  // namespace BaseCore

namespace BaseCore {

void LogicSettings::Reflect(::engine::TypeBuilder<LogicSettings>& type) {
  type.Field("LimbPreset", &LogicSettings::LimbPreset)
      .Field("EnemyPackages", &LogicSettings::EnemyPackages)
      .Field("ParamsShortDistance", &LogicSettings::ParamsShortDistance)
      .Field("ParamsMiddleDistance", &LogicSettings::ParamsMiddleDistance)
      .Field("ParamsLongDistance", &LogicSettings::ParamsLongDistance);
}

}  // namespace BaseCore
