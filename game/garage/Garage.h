#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/garage/UpgradeScreen.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The garage created from its template at start-up: the place between levels where the current
// weapon is shown on its bench and upgraded. It is off while a level is played. The bench
// animation, the weapon parts and the switching arrows come with the garage's showcase.
class Garage : public engine::Component {
  ENGINE_TYPE(Garage) {
    type.Field("_upgradeScreen", &Garage::_upgradeScreen)
        .Field("_allWeaponModels", &Garage::_allWeaponModels)
        .Operation("TurnOn", &Garage::TurnOn)
        .Operation("TurnOff", &Garage::TurnOff);
  }

  ::Game::Garage::UpgradeScreen* UpgradeScreen() const { return _upgradeScreen.Get(); }
  ::Game::Garage::UpgradeScreen* GetUpgradeScreen() const { return _upgradeScreen.Get(); }

  // Empties the models of the weapons the player can switch between.
  void ResetWeapon();
  // Adds the model of an open weapon once.
  void AddWeapons(BaseCore::WeaponType type);
  // Shows the garage with the player's current weapon and its upgrade screen.
  void TurnOn();
  // Leaves the garage; a weapon looked at but not received gives way to the shotgun.
  void TurnOff();

  int Count() const { return static_cast<int>(_weaponModels.size()); }

 protected:
  void Awake() override;

 private:
  void ShowModel();

  engine::Ref<::Game::Garage::UpgradeScreen> _upgradeScreen;
  // One model per weapon, indexed by weapon type.
  std::vector<engine::Ref<engine::GameObject>> _allWeaponModels;
  std::vector<engine::Ref<engine::GameObject>> _weaponModels;
  engine::Ref<Weapon::WeaponPresets> _weapon;
  int _selected = 0;
};
ENGINE_REGISTER(Garage)

}  // namespace Game::Garage
