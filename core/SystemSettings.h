#pragma once

#include <string>

#include "core/ISettings.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// System switches. The build's version, the frame-rate cap, no-sleep and the debug switch are
// authored; the player's switches and the simple-visuals flag persist in the preference store.
struct SystemSettings : public ISettings {
  ENGINE_TYPE(SystemSettings);

  // Compared with the stored version at start-up: a different one counts as a first start.
  std::string Version = "0.0.0";
  // 0 or less: no cap.
  int TargetFrameRate = 0;
  bool IsSimpleVisual = false;
  bool NoSleep = false;
  bool IsDebug = true;
  bool IsMusic = true;
  bool IsSounds = true;
  bool IsVibra = true;
  bool IsRateUsWasMade = false;

  void Save() override;
  void Load() override;
  void Reset() override;

  // Music follows the sound effects: both take the flipped sound value. Saved with the next
  // settings save, not at once.
  void SwitchSounds();
  void SwitchVibra();
  // Audio follows the switches where it plays; there is nothing to apply here.
  void AplayAudio();
};

}  // namespace BaseCore
