/*
 * Maps a resource name to its file and loads the settings asset from the store, answering null
 * when no store is set or the load fails.
 */
#include "core/Resources.h"

#include "core/Settings.h"
#include "engine/core/log.h"
#include "engine/data/asset_store.h"

namespace BaseCore {

std::string Resources::FileOf(std::string_view name) {
  if (name == kSettings) return "settings/settings.json";
  return {};
}

Settings* Resources::LoadSettings() {
  if (!_store) return nullptr;
  engine::Result<Settings*> loaded = _store->Load<Settings>(FileOf(kSettings));
  if (!loaded) {
    engine::LogError("the " + std::string(kSettings) + " resource: " + loaded.error());
    return nullptr;
  }
  return loaded.value();
}

}  // namespace BaseCore
