#include "game/weapon/WeaponController.h"

#include "core/Events.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Weapon {

void WeaponController::SetWeapons(WeaponPresets& presets) {
  if (_weaponPresets && _weaponPresets->type == presets.type) return;
  _weaponPresets = &presets;
  BaseCore::Events::ChangingWeapons(presets);
}

}  // namespace Game::Weapon
