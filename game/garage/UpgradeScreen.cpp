/*
 * Coordinates the garage's upgrade screen: SetWeapon passes a weapon to the slots and panels, and
 * UpdateScreen has them redraw. UpdateScreen also runs on Show and on each AmountCoinsChanged
 * event, so prices and buttons follow the coins. The _isShow flag guards against repeated shows
 * and taps, while _isInitiated records whether there is a coin subscription to remove.
 */
#include "game/garage/UpgradeScreen.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "game/GameController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::Events;

void UpgradeScreen::Initiation() {
  Events::AmountCoinsChanged.Subscribe(this, &UpgradeScreen::HandlerAmountCoinsChanged);
  _isInitiated = true;
  if (_getMoneyButton) _getMoneyButton->SetReward(_countRewardMoneyButton);
}

void UpgradeScreen::OnDestroy() {
  // The screen can be destroyed before its first show, when Initiation has not yet subscribed
  // anything.
  if (_isInitiated)
    Events::AmountCoinsChanged.Unsubscribe(this, &UpgradeScreen::HandlerAmountCoinsChanged);
}

void UpgradeScreen::SetWeapon(Weapon::WeaponPresets& weapon) {
  // The slots and panels must hold the new weapon before UpdateScreen, or they would redraw the
  // previous one.
  for (const engine::Ref<ParameterSlot>& slot : _parameterSlots)
    if (slot) slot->Initiation(weapon);
  if (_uiInfoPanel) _uiInfoPanel->Initiation(weapon);
  if (_uiFullProgress) _uiFullProgress->Initiation(weapon);
  UpdateScreen();
}

void UpgradeScreen::Show() {
  // A repeated call neither redraws nor sets the "Show" trigger again.
  if (_isShow) return;
  _isShow = true;
  UpdateScreen();
  if (_animator) _animator->SetTrigger("Show");
}

void UpgradeScreen::Hide() {
  _isShow = false;
  if (_animator) _animator->SetTrigger("Hide");
}

// A second tap while the screen leaves would go back to the main screen twice.
void UpgradeScreen::TapToContinueButton() {
  if (!_isShow) return;
  Hide();
  Controllers::Game->GoToMainScreen();
}

void UpgradeScreen::UpdateScreen() {
  if (_uiInfoPanel) _uiInfoPanel->UpdateData();
  if (_uiFullProgress) _uiFullProgress->UpdateData();
  for (const engine::Ref<ParameterSlot>& slot : _parameterSlots)
    if (slot) slot->UpdateData();
  const bool arrows = Controllers::WeaponsController && Controllers::WeaponsController->Count() > 1;
  if (_buttonLeft) _buttonLeft->SetActive(arrows);
  if (_buttonRight) _buttonRight->SetActive(arrows);
  // The offer follows the player state's weapon, not the argument of SetWeapon, so the player
  // state must already hold the new weapon when SetWeapon is called.
  const Weapon::WeaponPresets* weapon = App::PlayerState()->Weapon();
  if (_receivePanel) _receivePanel->SetActive(weapon && !weapon->IsReceived);
}

}  // namespace Game::Garage

namespace Game::Garage {

void UpgradeScreen::Reflect(::engine::TypeBuilder<UpgradeScreen>& type) {
  type.Field("_animator", &UpgradeScreen::_animator)
      .Field("_uiInfoPanel", &UpgradeScreen::_uiInfoPanel)
      .Field("_uiFullProgress", &UpgradeScreen::_uiFullProgress)
      .Field("_getMoneyButton", &UpgradeScreen::_getMoneyButton)
      .Field("_parameterSlots", &UpgradeScreen::_parameterSlots)
      .Field("_buttonLeft", &UpgradeScreen::_buttonLeft)
      .Field("_buttonRight", &UpgradeScreen::_buttonRight)
      .Field("_receivePanel", &UpgradeScreen::_receivePanel)
      .Field("_countRewardMoneyButton", &UpgradeScreen::_countRewardMoneyButton)
      .Operation("TapToContinueButton", &UpgradeScreen::TapToContinueButton);
}

}  // namespace Game::Garage
