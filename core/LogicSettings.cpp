#include "core/LogicSettings.h"

namespace BaseCore {

BaseCore::LimbPreset* LogicSettings::GetLimbPresetByType(LimbType type) const {
  for (const engine::Ref<BaseCore::LimbPreset>& preset : LimbPreset)
    if (preset && preset->Type == type) return preset.Get();
  return nullptr;
}

}  // namespace BaseCore
