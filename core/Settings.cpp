#include "core/Settings.h"

#include "core/Const.h"
#include "core/InfoDebug.h"
#include "core/Platform.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"

namespace BaseCore {

std::string Settings::Version() const {
  return Platform::Prefs().GetString(Const::VERSION, "");
}

void Settings::Init() {
  _isFirstStart = false;
  engine::PreferenceStore& prefs = Platform::Prefs();
  const bool resetAsked = Cheats.NeedToResetOnStart();
  // A damaged version entry says nothing about the build that wrote it; the progress beside it
  // is worth more than a guess, so it is taken as this build's.
  if (!resetAsked && prefs.WasSkipped(Const::VERSION)) {
    engine::LogWarning("preferences file " + prefs.FilePath().string() +
                       ": the stored version could not be read; keeping the progress as this "
                       "build's (" +
                       System.Version + ")");
    prefs.SetString(Const::VERSION, System.Version);
  }
  const std::string stored = Version();
  if (!resetAsked && stored == System.Version) {
    Load();
    return;
  }
  _hadNoPreferences = !resetAsked && prefs.IsEmpty();
  if (resetAsked)
    _resetReason = "a reset on every start is switched on";
  else if (stored.empty())
    _resetReason = "no version was stored";
  else
    _resetReason =
        "the stored version \"" + stored + "\" is not this build's \"" + System.Version + "\"";
  // A reset a developer asks for on every start keeps no copies: they would pile up.
  if (!_hadNoPreferences && !resetAsked) {
    engine::Result<std::filesystem::path> kept = prefs.KeepCopy(".reset");
    if (kept)
      _preferencesKeptAs = kept.value().string();
    else
      engine::LogWarning("no copy of the preferences was kept before the reset: " + kept.error());
  }
  InfoDebug::Log("First start game", InfoDebug::ColorType::cyan);
  _isFirstStart = true;
  prefs.SetString(Const::VERSION, System.Version);
  Reset();
  // The new version and the deleted level keys reach the disk together, so a run cut short
  // here never starts the next one with the old level position.
  Platform::FlushPrefs();
  Load();
}

void Settings::Load() {
  System.Load();
  Vibrations.Load();
  Visual.Load();
  Game.Load();
  if (LevelsData) LevelsData->Load();
}

void Settings::Save() {
  System.Save();
  Vibrations.Save();
  Visual.Save();
  Game.Save();
  if (LevelsData) LevelsData->Save();
  Platform::FlushPrefs();
}

void Settings::Reset() {
  System.Reset();
  Vibrations.Reset();
  Visual.Reset();
  Game.Reset();
  if (LevelsData) LevelsData->Reset();
  engine::PreferenceStore& prefs = Platform::Prefs();
  // Nothing is flushed here, so a caller that needs the deletions on disk must flush afterwards,
  // as Init does.
  prefs.DeleteKey(Const::PREFS_LEVEL);
  prefs.DeleteKey(Const::PREFS_LEVEL_NUMBER);
  prefs.DeleteKey(Const::PREFS_LEVEL_COUNT);
  prefs.DeleteKey(Const::PREFS_LEVEL_LOOP);
}

void Settings::CheckRepeatPoint(engine::LoadContext& context) const {
  const int levels = LevelsData->AmountLevels();
  const int repeat = Game.NumberRepeatLevel();
  // With 10 levels, 0 to 9 pass and 10 fails; an empty catalogue fails for every index.
  if (repeat >= 0 && repeat < levels) return;
  engine::LoadContext::Scope group(context, "Game");
  engine::LoadContext::Scope field(context, "_numberRepeatLevel");
  context.Fail("the levels repeat from catalogue index " + std::to_string(repeat) + ", but " +
               LevelsData->assetPath() + " holds " + std::to_string(levels) +
               " levels (indices 0.." + std::to_string(levels - 1) + ")");
}

void Settings::ClearPrefs() {
  // The groups in memory keep their current values.
  Platform::Prefs().DeleteAll();
  InfoDebug::Log("Settings clear prefs", InfoDebug::ColorType::grey);
}

}  // namespace BaseCore

namespace BaseCore {

void Settings::Reflect(::engine::TypeBuilder<Settings>& type) {
  type.Field("System", &Settings::System)
      .Field("Cheats", &Settings::Cheats)
      .Field("Vibrations", &Settings::Vibrations)
      .Field("Visual", &Settings::Visual)
      .Field("Logic", &Settings::Logic)
      .Field("LevelsData", &Settings::LevelsData)
      .Required()
      .Field("Game", &Settings::Game)
      .Check(&Settings::CheckRepeatPoint);
}

}  // namespace BaseCore
