#include "game/garage/Garage.h"

#include <algorithm>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::App;
using BaseCore::Controllers;

// The garage waits switched off until the first trip there.
void Garage::Awake() {
  gameObject().SetActive(false);
}

void Garage::ResetWeapon() {
  _weaponModels.clear();
  _selected = 0;
}

void Garage::AddWeapons(BaseCore::WeaponType type) {
  const auto index = static_cast<size_t>(type);
  if (index >= _allWeaponModels.size()) return;
  const engine::Ref<engine::GameObject>& model = _allWeaponModels[index];
  if (std::find(_weaponModels.begin(), _weaponModels.end(), model) == _weaponModels.end())
    _weaponModels.push_back(model);
}

void Garage::TurnOn() {
  gameObject().SetActive(true);
  Controllers::UI->ShowUpgradeScreen();
  _weapon = App::PlayerState()->Weapon();
  _selected = static_cast<int>(App::PlayerState()->currentWeaponType);
  ShowModel();
}

void Garage::TurnOff() {
  BaseCore::PlayerState& playerState = *App::PlayerState();
  if (_weapon && !_weapon->IsReceived)
    playerState.currentWeaponType = BaseCore::WeaponType::Shotgun;
  gameObject().SetActive(false);
  if (Weapon::WeaponPresets* weapon = playerState.Weapon())
    Controllers::WeaponsController->SetWeapons(*weapon);
}

void Garage::ShowModel() {
  for (size_t i = 0; i < _allWeaponModels.size(); ++i)
    if (engine::GameObject* model = _allWeaponModels[i].Get())
      model->SetActive(static_cast<int>(i) == _selected);
}

}  // namespace Game::Garage
