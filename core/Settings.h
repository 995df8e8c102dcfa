#pragma once

#include <string>

#include "core/CheatsSettings.h"
#include "core/GameSettings.h"
#include "core/LogicSettings.h"
#include "core/SystemSettings.h"
#include "core/VibrationSettings.h"
#include "core/VisualSettings.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/type_registry.h"
#include "game/LevelsData.h"

namespace BaseCore {

// Every tunable value of the game, in groups, plus the level catalogue. Decides at start-up
// whether this run is a first start and loads, saves and resets the groups that persist.
class Settings : public engine::Asset {
  ENGINE_TYPE(Settings);

  SystemSettings System;
  CheatsSettings Cheats;
  VibrationSettings Vibrations;
  VisualSettings Visual;
  LogicSettings Logic;
  engine::Ref<::Game::LevelsData> LevelsData;
  GameSettings Game;

  // True when this run started as a first start; set only by Init.
  bool IsFirstStart() const { return _isFirstStart; }
  // True when Init found no preferences at all (a new install, or preferences that were lost)
  // rather than another build's version, entries without a version or a reset asked for by the
  // cheats.
  bool HadNoPreferences() const { return _hadNoPreferences; }
  // Why this run is a first start, for the line that reports the reset; empty otherwise.
  const std::string& ResetReason() const { return _resetReason; }
  // Where the preferences of a first start were copied before the reset replaced them; empty
  // when there were none on disk.
  const std::string& PreferencesKeptAs() const { return _preferencesKeptAs; }
  // The version stored by the last first start; empty when none is stored.
  std::string Version() const;

  // A stored version other than the build's (or none) makes a first start: the version is
  // stored and the groups are reset, then loaded. Reset writes nothing, so the stored switches
  // and tutorial flag survive it while the level keys it deletes start over.
  void Init();
  void Load();
  void Save();
  // In memory, except for the level keys, which it deletes from the store.
  void Reset();
  // Deletes every key of the preference store.
  void ClearPrefs();

  // Refuses authored data whose catalogue cannot hold the index the levels repeat from after the
  // last one: the game would run past the end of the catalogue.
  void CheckRepeatPoint(engine::LoadContext& context) const;

 private:
  bool _isFirstStart = false;
  bool _hadNoPreferences = false;
  std::string _resetReason;
  std::string _preferencesKeptAs;
};
ENGINE_REGISTER(Settings)

}  // namespace BaseCore
