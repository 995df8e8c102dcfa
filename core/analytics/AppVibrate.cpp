/*
 * Forwards App's vibration calls to VibrationsController with the haptic type unchanged.
 */
#include "core/App.h"
#include "core/analytics/VibrationsController.h"

namespace BaseCore {

void App::Vibrate(HapticType hapticType) {
  VibrationsController::Vibrate(hapticType);
}

}  // namespace BaseCore
