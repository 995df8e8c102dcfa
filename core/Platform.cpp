/*
 * Holds the access to engine services that start-up supplies through static pointers. The store
 * and the save files must be set before use, while a missing clock simply gives time 0.
 */
#include "core/Platform.h"

#include <cassert>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"

namespace BaseCore {

engine::PreferenceStore& Platform::Prefs() {
  assert(_prefs && "start-up hands the preference store over before anything loads");
  return *_prefs;
}

engine::SaveFiles& Platform::SaveFiles() {
  assert(_saveFiles && "start-up hands the save files over before anything loads");
  return *_saveFiles;
}

void Platform::FlushPrefs() {
  // Goes through Prefs(), so flushing too needs the store handed over first.
  engine::Status saved = Prefs().Save();
  if (!saved) engine::LogWarning("Preferences not saved: " + saved.error());
}

double Platform::GameTime() {
  return _gameClock ? _gameClock->time() : 0.0;
}

void Platform::Reset() {
  _prefs = nullptr;
  _saveFiles = nullptr;
  _gameClock = nullptr;
  _analyticsSdk = nullptr;
  _socialSdk = nullptr;
}

}  // namespace BaseCore
