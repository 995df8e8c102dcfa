/*
 * Moves the player's switches between memory and the preference store, and flips them on request.
 * Save and Load cover the same five keys, so a new persistent switch has to be added to both. Save
 * does not flush; Settings::Save does that once after all groups have written.
 */
#include "core/SystemSettings.h"

#include "core/Const.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "engine/storage/prefs.h"

namespace BaseCore {

namespace {

// Stored booleans count as true only when they are exactly 1.
bool ReadSwitch(std::string_view key, bool defaultValue) {
  // A stored 2 reads as false even when the default is true.
  return Platform::Prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}

void WriteSwitch(std::string_view key, bool value) {
  Platform::Prefs().SetInt(key, value ? 1 : 0);
}

}  // namespace

void SystemSettings::Save() {
  WriteSwitch(Const::PREFS_SIMPLE_VISUAL, IsSimpleVisual);
  WriteSwitch(Const::PREFS_MUSIC, IsMusic);
  WriteSwitch(Const::PREFS_SOUNDS, IsSounds);
  WriteSwitch(Const::PREFS_VIBRA, IsVibra);
  WriteSwitch(Const::PREFS_RATE_US_WAS_MADE, IsRateUsWasMade);
}

void SystemSettings::Load() {
  IsSimpleVisual = ReadSwitch(Const::PREFS_SIMPLE_VISUAL, false);
  // The defaults match the values Reset gives, so a missing key and a reset lead to the same
  // switch.
  IsMusic = ReadSwitch(Const::PREFS_MUSIC, true);
  IsSounds = ReadSwitch(Const::PREFS_SOUNDS, true);
  IsVibra = ReadSwitch(Const::PREFS_VIBRA, true);
  IsRateUsWasMade = ReadSwitch(Const::PREFS_RATE_US_WAS_MADE, false);
}

void SystemSettings::Reset() {
  // IsRateUsWasMade is not touched and keeps its value through a reset.
  IsSimpleVisual = false;
  IsMusic = true;
  IsSounds = true;
  IsVibra = true;
}

void SystemSettings::SwitchSounds() {
  IsSounds = !IsSounds;
  // Copied, not flipped, so the two agree even if they differed before: sounds on with music off
  // becomes both off.
  IsMusic = IsSounds;
  Events::ToggleSoundChanged(IsSounds);
}

void SystemSettings::SwitchVibra() {
  IsVibra = !IsVibra;
  Events::ToggleVibraChanged(IsVibra);
}

void SystemSettings::AplayAudio() {}

}  // namespace BaseCore

namespace BaseCore {

void SystemSettings::Reflect(::engine::TypeBuilder<SystemSettings>& type) {
  type.Field("Version", &SystemSettings::Version)
      .Field("TargetFrameRate", &SystemSettings::TargetFrameRate)
      .Field("IsSimpleVisual", &SystemSettings::IsSimpleVisual)
      .Field("NoSleep", &SystemSettings::NoSleep)
      .Field("IsDebug", &SystemSettings::IsDebug)
      .Field("IsMusic", &SystemSettings::IsMusic)
      .Field("IsSounds", &SystemSettings::IsSounds)
      .Field("IsVibra", &SystemSettings::IsVibra)
      .Field("IsRateUsWasMade", &SystemSettings::IsRateUsWasMade);
}

}  // namespace BaseCore
