#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The garage's upgrade screen, borrowed by the screen controller. Its slots and purchases come
// with the garage.
class UpgradeScreen : public engine::Component {
  ENGINE_TYPE(UpgradeScreen) {}

  // Once, at the first show; the garage fills it in.
  void Initiation() {}
  // The weapon whose parameters the screen offers; the garage fills it in.
  void SetWeapon(Weapon::WeaponPresets&) {}
  // Brings the screen up; the garage fills it in.
  void Show() {}
};
ENGINE_REGISTER(UpgradeScreen)

}  // namespace Game::Garage
