/*
 * Exposes a limb's kind, push force and added lift to authored data by name.
 */
#include "core/LimbPreset.h"

namespace BaseCore {

void LimbPreset::Reflect(::engine::TypeBuilder<LimbPreset>& type) {
  type.Field("Type", &LimbPreset::Type)
      .Field("ForcePush", &LimbPreset::ForcePush)
      .Field("DropTop", &LimbPreset::DropTop);
}

}  // namespace BaseCore
