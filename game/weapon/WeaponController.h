#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

class WeaponPresets;

// The weapon in the player's hands and the list of open weapons the player can switch between.
// The model, the shooting and the switching buttons follow with the weapon models.
class WeaponController : public engine::Component {
  ENGINE_TYPE(WeaponController) {}

  // Makes the weapon current and announces it; a weapon of the current type changes nothing.
  void SetWeapons(WeaponPresets& presets);
  // Empties the list of open weapons.
  void ResetWeapon();
  // Adds an open weapon once; the change is announced even when it was there already.
  void AddWeapons(BaseCore::WeaponType type);

  WeaponPresets* CurrentWeapon() const { return _weaponPresets.Get(); }
  const std::vector<BaseCore::WeaponType>& AllWeapons() const { return _allWeapons; }
  int Count() const { return static_cast<int>(_allWeapons.size()); }

 private:
  engine::Ref<WeaponPresets> _weaponPresets;
  std::vector<BaseCore::WeaponType> _allWeapons;
  int _selected = 0;
};
ENGINE_REGISTER(WeaponController)

}  // namespace Game::Weapon
