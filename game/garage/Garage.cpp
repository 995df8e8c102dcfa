/*
 * Runs the weapon workshop: it shows the player's current weapon, switches between open ones and
 * plays the upgrade scene. The selection lives in PlayerState, and ShowCurrentWeapon reads it back
 * from there to choose the model, its parts and the receive button. ResetWeapon and AddWeapons
 * build the list that the arrows walk through. An upgrade event starts ShowWork, which holds the
 * arrows until the new part is in place.
 */
#include "game/garage/Garage.h"

#include <algorithm>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "game/garage/ReceiveWeaponForAd.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponParam.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::Events;

namespace {
constexpr const char* kIsWork = "IsWork";
}

// The garage waits switched off until the first trip there; it listens from then on.
void Garage::Awake() {
  Events::UpgradeWeaponParam.Subscribe(this, &Garage::HandlerUpgradeWeaponParam);
  gameObject().SetActive(false);
}

void Garage::OnDestroy() {
  Events::UpgradeWeaponParam.Unsubscribe(this, &Garage::HandlerUpgradeWeaponParam);
}

void Garage::ResetWeapon() {
  _weaponModels.clear();
  _selected = 0;
}

void Garage::AddWeapons(BaseCore::WeaponType type) {
  const auto index = static_cast<size_t>(type);
  // A type with no showcase model is ignored.
  if (index >= _allWeaponModels.size()) return;
  const engine::Ref<WeaponGarage>& model = _allWeaponModels[index];
  if (std::find(_weaponModels.begin(), _weaponModels.end(), model) == _weaponModels.end())
    _weaponModels.push_back(model);
}

void Garage::TurnOn() {
  gameObject().SetActive(true);
  Controllers::UI->ShowUpgradeScreen();
  // The player may have changed weapon since the last visit, so the selection is taken afresh.
  _selected = static_cast<int>(App::PlayerState()->currentWeaponType);
  ShowCurrentWeapon();
}

void Garage::TurnOff() {
  BaseCore::PlayerState& playerState = *App::PlayerState();
  // Corrected before Weapon() is read below, so the weapon handed to the controller is one the
  // player may carry.
  if (_weapon && !_weapon->IsReceived)
    playerState.currentWeaponType = BaseCore::WeaponType::Shotgun;
  gameObject().SetActive(false);
  if (Weapon::WeaponPresets* weapon = playerState.Weapon())
    Controllers::WeaponsController->SetWeapons(*weapon);
}

void Garage::ButtonWeaponChangeLeft() {
  ChangeWeapon(-1);
}

void Garage::ButtonWeaponChangeRight() {
  ChangeWeapon(1);
}

void Garage::ChangeWeapon(int step) {
  if (_isWork || _weaponModels.empty()) return;
  const int count = Count();
  // Wraps both ways. The second % is needed because C++ keeps the sign of the dividend: with 3
  // models, stepping left from 0 gives -1 % 3 = -1, then (-1 + 3) % 3 = 2.
  _selected = ((_selected + step) % count + count) % count;
  // Must be stored before ShowCurrentWeapon, which asks PlayerState for the weapon.
  App::PlayerState()->currentWeaponType = static_cast<BaseCore::WeaponType>(_selected);
  Controllers::UI->ShowUpgradeScreen();
  ShowCurrentWeapon();
}

void Garage::ShowCurrentWeapon() {
  _weapon = App::PlayerState()->Weapon();
  if (!_weapon) return;
  SetWeaponModel(*_weapon);
  UpdateAllModel();
  if (_receiveButton) _receiveButton->SetActive(!_weapon->IsReceived);
}

void Garage::TouchReceiveButton() {
  // The callback may come after the garage is gone, so it holds a Ref and tests it instead of
  // using a bare this.
  const engine::Ref<Garage> self = this;
  ReceiveWeaponForAd([self] {
    if (!self) return;
    if (self->_receiveButton) self->_receiveButton->SetActive(false);
    if (Weapon::WeaponPresets* weapon = App::PlayerState()->Weapon())
      Events::ChangingWeapons(*weapon);
    if (self->_upgradeScreen) self->_upgradeScreen->UpdateScreen();
  });
}

void Garage::HandlerUpgradeWeaponParam(BaseCore::ParamType paramType, int level) {
  // The subscription lasts while the garage is switched off, so upgrades reported then are dropped
  // here.
  if (!gameObject().activeInHierarchy()) return;
  StartRoutine(ShowWork(paramType, level));
}

// The character takes the weapon to the bench while the camera follows, then the new part
// comes in with its effects.
engine::Routine Garage::ShowWork(BaseCore::ParamType paramType, int level) {
  // Blocks ChangeWeapon for the whole scene, 1.5 + 0.3 + 0.1 = 1.9 s, so the model on show is
  // still the upgraded one when its part arrives.
  _isWork = true;
  SetWork(true);
  if (_upgradeScreen) _upgradeScreen->Hide();
  co_await engine::WaitSeconds(kWorkDuration);
  SetWork(false);
  co_await engine::WaitSeconds(kBackFromBench);
  // The last argument is true for a part just bought; UpdateAllModel passes false for parts the
  // weapon already had.
  if (WeaponGarage* model = _currentWeaponModel.Get()) model->UpdateModel(paramType, level, true);
  co_await engine::WaitSeconds(kAfterNewPart);
  _isWork = false;
  if (_upgradeScreen) _upgradeScreen->Show();
}

void Garage::SetWork(bool value) {
  if (_animatorCamera) _animatorCamera->SetBool(kIsWork, value);
  if (_animatorMan) _animatorMan->SetBool(kIsWork, value);
}

void Garage::SetWeaponModel(const Weapon::WeaponPresets& weapon) {
  // Goes through the full list and not just the open weapons, so a model dropped by ResetWeapon is
  // hidden too.
  for (const engine::Ref<WeaponGarage>& model : _allWeaponModels)
    if (model) model->Hide();
  const auto index = static_cast<size_t>(weapon.type);
  if (index >= _weaponModels.size() || !_weaponModels[index]) return;
  _currentWeaponModel = _weaponModels[index];
  _currentWeaponModel->Show();
}

void Garage::UpdateAllModel() {
  WeaponGarage* model = _currentWeaponModel.Get();
  if (!model || !_weapon) return;
  for (const Weapon::WeaponParam& param : _weapon->weaponParams)
    model->UpdateModel(param.type, param.LevelComplete(), false);
}

}  // namespace Game::Garage

namespace Game::Garage {

// Only authored references are registered; the open list, the selection and the current weapon are
// filled at run time.
void Garage::Reflect(::engine::TypeBuilder<Garage>& type) {
  type.Field("_upgradeScreen", &Garage::_upgradeScreen)
      .Field("_receiveButton", &Garage::_receiveButton)
      .Field("_animatorMan", &Garage::_animatorMan)
      .Field("_animatorCamera", &Garage::_animatorCamera)
      .Field("_allWeaponModels", &Garage::_allWeaponModels)
      .Operation("TurnOn", &Garage::TurnOn)
      .Operation("TurnOff", &Garage::TurnOff)
      .Operation("ButtonWeaponChangeLeft", &Garage::ButtonWeaponChangeLeft)
      .Operation("ButtonWeaponChangeRight", &Garage::ButtonWeaponChangeRight)
      .Operation("TouchReceiveButton", &Garage::TouchReceiveButton);
}

}  // namespace Game::Garage
