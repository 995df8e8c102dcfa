/*
 * Registers a limb preset's fields for loading, together with a check that reports an unusable
 * push under its field name.
 */
#include "core/LimbPreset.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace BaseCore {

void LimbPreset::CheckValues(engine::LoadContext& context) const {
  // NaN fails the comparison and infinity passes it, hence the second test. The default of 0 is
  // refused too.
  if (ForcePush > 0.0f && std::isfinite(ForcePush)) return;
  char value[32];
  std::snprintf(value, sizeof value, "%g", static_cast<double>(ForcePush));
  engine::LoadContext::Scope field(context, "ForcePush");
  context.Fail(std::string("a limb's push must be a positive number of metres a second, not ") +
               value);
}

void LimbPreset::Reflect(::engine::TypeBuilder<LimbPreset>& type) {
  type.Field("Type", &LimbPreset::Type)
      .Field("ForcePush", &LimbPreset::ForcePush)
      .Field("DropTop", &LimbPreset::DropTop)
      .Check(&LimbPreset::CheckValues);
}

}  // namespace BaseCore
