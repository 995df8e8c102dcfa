/*
 * Ties field names to members so that the delay and the haptic patterns can be authored; Settings
 * includes the group under "Vibrations".
 */
#include "core/VibrationSettings.h"

namespace BaseCore {

void VibrationSettings::Reflect(::engine::TypeBuilder<VibrationSettings>& type) {
  type.Field("MinDelayByType", &VibrationSettings::MinDelayByType)
      .Field("ButtonClick", &VibrationSettings::ButtonClick)
      .Field("ShootPlayer", &VibrationSettings::ShootPlayer)
      .Field("Explosion", &VibrationSettings::Explosion)
      .Field("DestructibleDoor", &VibrationSettings::DestructibleDoor)
      .Field("TakingDamage", &VibrationSettings::TakingDamage)
      .Field("BatBlow", &VibrationSettings::BatBlow);
}

}  // namespace BaseCore
