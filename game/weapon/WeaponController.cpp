#include "game/weapon/WeaponController.h"

#include <algorithm>

#include "core/Events.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Weapon {

void WeaponController::SetWeapons(WeaponPresets& presets) {
  if (_weaponPresets && _weaponPresets->type == presets.type) return;
  _weaponPresets = &presets;
  BaseCore::Events::ChangingWeapons(presets);
}

void WeaponController::ResetWeapon() {
  _allWeapons.clear();
  _selected = 0;
}

void WeaponController::AddWeapons(BaseCore::WeaponType type) {
  if (std::find(_allWeapons.begin(), _allWeapons.end(), type) == _allWeapons.end())
    _allWeapons.push_back(type);
  BaseCore::Events::CountWeaponsChanged();
}

}  // namespace Game::Weapon
