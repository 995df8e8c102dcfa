/*
 * Looks up limb presets by type and checks the authored list when the settings are loaded. The
 * check and the lookup share one linear scan, so a type counts as covered exactly when the lookup
 * would find it.
 */
#include "core/LogicSettings.h"

#include <string>

#include "engine/core/enum_table.h"

namespace BaseCore {

// The return type is qualified because the struct has a member also called LimbPreset, which hides
// the class name inside it. Empty references are skipped.
BaseCore::LimbPreset* LogicSettings::GetLimbPresetByType(LimbType type) const {
  for (const engine::Ref<BaseCore::LimbPreset>& preset : LimbPreset)
    if (preset && preset->Type == type) return preset.Get();
  return nullptr;
}

void LogicSettings::CheckLimbPresets(engine::LoadContext& context) const {
  engine::LoadContext::Scope field(context, "LimbPreset");
  for (size_t i = 0; i < LimbPreset.size(); ++i) {
    const BaseCore::LimbPreset* preset = LimbPreset[i].Get();
    if (!preset) {
      engine::LoadContext::Scope entry(context, i);
      context.Fail("names no limb preset");
    }
    // Only the first of two presets of a type would ever push.
    for (size_t j = 0; j < i; ++j) {
      // Comparing only with earlier entries puts the blame on the later one: with the same type at
      // entries 0 and 2, entry 2 is reported and entry 0 named as the first.
      if (LimbPreset[j] && LimbPreset[j]->Type == preset->Type) {
        engine::LoadContext::Scope entry(context, i);
        context.Fail(preset->assetPath() + " is a second preset for " +
                     std::string(engine::EnumName(preset->Type)) + " (the first is entry " +
                     std::to_string(j) + ")");
      }
    }
  }
  // Walks the enum's table, not the list, so a type added there needs a preset as well.
  for (const auto& [name, type] : EnumTableOf(LimbType{}).entries())
    if (!GetLimbPresetByType(type)) context.Fail("no preset for the limb type " + name);
}

}  // namespace BaseCore

namespace BaseCore {

void LogicSettings::Reflect(::engine::TypeBuilder<LogicSettings>& type) {
  type.Field("LimbPreset", &LogicSettings::LimbPreset)
      .Field("EnemyPackages", &LogicSettings::EnemyPackages)
      .Field("ParamsShortDistance", &LogicSettings::ParamsShortDistance)
      .Field("ParamsMiddleDistance", &LogicSettings::ParamsMiddleDistance)
      .Field("ParamsLongDistance", &LogicSettings::ParamsLongDistance)
      .Check(&LogicSettings::CheckLimbPresets);
}

}  // namespace BaseCore
