#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

class WeaponPresets;

// The weapon in the player's hands. So far it knows which weapon is current; the model, the
// shooting and the hands follow with the weapon models.
class WeaponController : public engine::Component {
  ENGINE_TYPE(WeaponController) {}

  // Makes the weapon current and announces it; a weapon of the current type changes nothing.
  void SetWeapons(WeaponPresets& presets);

  WeaponPresets* CurrentWeapon() const { return _weaponPresets.Get(); }

 private:
  engine::Ref<WeaponPresets> _weaponPresets;
};
ENGINE_REGISTER(WeaponController)

}  // namespace Game::Weapon
