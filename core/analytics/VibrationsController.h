#pragma once

#include <map>

#include "core/Enums.h"

namespace engine {
class Haptics;
}

namespace BaseCore {

// Plays the game's vibrations on the device's haptics while the player has vibration on, each
// pattern at most once per VibrationSettings.MinDelayByType of game time: rapid shots or hits
// stay distinct taps instead of blurring into one buzz, while different patterns may overlap.
// In slow motion the spacing stretches with the game.
class VibrationsController {
 public:
  VibrationsController() = delete;

  // Start-up hands over the scene's haptics; until then plays are throttled but silent.
  static void SetHaptics(engine::Haptics* haptics) { _haptics = haptics; }

  // Nothing happens, and nothing is recorded, with vibration off or while the pattern waits
  // out its spacing.
  static void Vibrate(HapticType pattern);
  // The spacing since the pattern last played has passed; a pattern that never played counts
  // from game time 0.
  static bool IsReady(HapticType pattern);

  // Forgets the plays and the haptics: the state the process starts with.
  static void Reset();

 private:
  // Game time of each pattern's last play.
  static inline std::map<HapticType, double> _lastPlayed;
  static inline engine::Haptics* _haptics = nullptr;
};

}  // namespace BaseCore
