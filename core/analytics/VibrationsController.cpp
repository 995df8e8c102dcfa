/*
 * Turns a vibration request into a haptics call, provided vibration is on and the pattern's
 * spacing has passed. Each accepted request stamps the pattern's game time in a shared map, which
 * the next readiness check reads back. The haptics pointer is borrowed and may be null.
 */
#include "core/analytics/VibrationsController.h"

#include "core/App.h"
#include "core/Platform.h"
#include "core/SystemSettings.h"
#include "core/VibrationSettings.h"
#include "engine/core/clock.h"
#include "engine/services/haptics.h"

namespace BaseCore {

namespace {

engine::HapticPattern ToEnginePattern(HapticType pattern) {
  switch (pattern) {
    case HapticType::Selection:
      return engine::HapticPattern::Selection;
    case HapticType::Success:
      return engine::HapticPattern::Success;
    case HapticType::Warning:
      return engine::HapticPattern::Warning;
    case HapticType::Failure:
      return engine::HapticPattern::Failure;
    case HapticType::LightImpact:
      return engine::HapticPattern::LightImpact;
    case HapticType::MediumImpact:
      return engine::HapticPattern::MediumImpact;
    case HapticType::HeavyImpact:
      return engine::HapticPattern::HeavyImpact;
    case HapticType::RigidImpact:
      return engine::HapticPattern::RigidImpact;
    case HapticType::SoftImpact:
      return engine::HapticPattern::SoftImpact;
    case HapticType::None:
      return engine::HapticPattern::None;
  }
  // Reached by a value that matches no case above, which then maps to None.
  return engine::HapticPattern::None;
}

}  // namespace

void VibrationsController::Vibrate(HapticType pattern) {
  const BaseCore::SystemSettings* system = App::SystemSettings();
  if (!system || !system->IsVibra || !IsReady(pattern)) return;
  // Stamped only after IsReady has passed; stamped earlier, the gap would measure 0 and block any
  // real spacing.
  _lastPlayed[pattern] = Platform::GameTime();
  if (_haptics) _haptics->Play(ToEnginePattern(pattern));
}

bool VibrationsController::IsReady(HapticType pattern) {
  const BaseCore::VibrationSettings* settings = App::VibrationSettings();
  const double minDelay = settings ? settings->MinDelayByType : 0.0;
  const auto found = _lastPlayed.find(pattern);
  // With a spacing of 0.5, a pattern's first play is refused at game time 0.3 and accepted at 0.5.
  const double last = found == _lastPlayed.end() ? 0.0 : found->second;
  // The spacing is authored in single precision and game time adds up frame by frame, so a gap
  // of exactly the spacing can come out a hair short of it; it still counts as met.
  return Platform::GameTime() - last + engine::kTimeTolerance >= minDelay;
}

void VibrationsController::Reset() {
  // A kept stamp of 100 against a restarted clock at 2 would give a gap of -98 and mute the
  // pattern.
  _lastPlayed.clear();
  _haptics = nullptr;
}

}  // namespace BaseCore
