/*
 * Keeps the weapon name, switch arrows and receive button in step with the current weapon and
 * level type. Events drive it: the start of level creation shows the panel and refreshes all its
 * parts, weapon events refresh single parts, and reaching an enemy checkpoint hides it. The
 * buttons change no weapon here; they raise events or start the ad offer, and the display follows
 * when ChangingWeapons arrives.
 */
#include "game/garage/UIWeaponChangePanel.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "game/CheckPoint.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "game/garage/ReceiveWeaponForAd.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::Events;

// Subscriptions last from here to OnDestroy, not just while the panel is active, because the
// hidden panel must still hear the event that shows it again.
void UIWeaponChangePanel::Start() {
  Events::ChangingWeapons.Subscribe(this, &UIWeaponChangePanel::HandlerChangingWeapons);
  Events::CountWeaponsChanged.Subscribe(this, &UIWeaponChangePanel::HandlerCountWeaponsChanged);
  Events::BeginOfLevelCreation.Subscribe(this, &UIWeaponChangePanel::HandlerBeginOfLevelCreation);
  Events::CheckPointAchieved.Subscribe(this, &UIWeaponChangePanel::HandlerCheckPointAchieved);
  // The weapons and the level were set before this panel first became active: catch up.
  HandlerBeginOfLevelCreation(0);
}

// Mirrors Start pair by pair; a subscription left behind would point at a destroyed panel.
void UIWeaponChangePanel::OnDestroy() {
  Events::ChangingWeapons.Unsubscribe(this, &UIWeaponChangePanel::HandlerChangingWeapons);
  Events::CountWeaponsChanged.Unsubscribe(this, &UIWeaponChangePanel::HandlerCountWeaponsChanged);
  Events::BeginOfLevelCreation.Unsubscribe(this, &UIWeaponChangePanel::HandlerBeginOfLevelCreation);
  Events::CheckPointAchieved.Unsubscribe(this, &UIWeaponChangePanel::HandlerCheckPointAchieved);
}

void UIWeaponChangePanel::HandlerCheckPointAchieved(CheckPoint& point) {
  // Other checkpoint types leave the panel as it is. Once hidden, it returns at the next
  // BeginOfLevelCreation.
  if (point.Type() == BaseCore::CheckPointType::Enemies) gameObject().SetActive(false);
}

// A missing game controller or missing level data counts as not shooting, so the firearm controls
// stay hidden.
bool UIWeaponChangePanel::IsShootingLevel() {
  const LevelData* data = Controllers::Game ? Controllers::Game->CurrentLevelData() : nullptr;
  return data && data->GameType == BaseCore::GameType::Shooting;
}

// A melee level has no firearm: its name, the arrows and the offer to keep one stay hidden.
void UIWeaponChangePanel::HandlerBeginOfLevelCreation(int) {
  gameObject().SetActive(true);
  const bool shooting = IsShootingLevel();
  if (_nameWeapon) _nameWeapon->gameObject().SetActive(shooting);
  // The arrows and the receive button depend on the level type too, so both handlers run again
  // even if no weapon changed.
  HandlerCountWeaponsChanged();
  if (Weapon::WeaponPresets* weapon = App::PlayerState()->Weapon()) HandlerChangingWeapons(*weapon);
}

void UIWeaponChangePanel::HandlerChangingWeapons(Weapon::WeaponPresets& weapon) {
  // The text is set in melee levels as well; there the name's object is inactive, so it doesn't
  // show.
  if (_nameWeapon) _nameWeapon->SetText(weapon.textNameWeapon);
  if (_receiveButton) _receiveButton->SetActive(!weapon.IsReceived && IsShootingLevel());
}

void UIWeaponChangePanel::HandlerCountWeaponsChanged() {
  // One weapon leaves nothing to switch to: a count of 1 hides both arrows, 2 shows them in a
  // shooting level.
  const bool arrows = Controllers::WeaponsController &&
                      Controllers::WeaponsController->Count() > 1 && IsShootingLevel();
  if (_buttonLeft) _buttonLeft->SetActive(arrows);
  if (_buttonRight) _buttonRight->SetActive(arrows);
}

void UIWeaponChangePanel::ButtonWeaponChangeLeft() {
  Events::ButtonWeaponChangeLeft();
}

void UIWeaponChangePanel::ButtonWeaponChangeRight() {
  Events::ButtonWeaponChangeRight();
}

void UIWeaponChangePanel::TouchReceiveButton() {
  // Captures nothing, so it doesn't depend on this panel when the ad ends, and looks up the
  // current weapon at that moment. Raising ChangingWeapons makes listeners, this panel included,
  // read IsReceived again, which takes the receive button away.
  ReceiveWeaponForAd([] {
    if (Weapon::WeaponPresets* weapon = App::PlayerState()->Weapon())
      Events::ChangingWeapons(*weapon);
  });
}

}  // namespace Game::Garage

namespace Game::Garage {

void UIWeaponChangePanel::Reflect(::engine::TypeBuilder<UIWeaponChangePanel>& type) {
  type.Field("_nameWeapon", &UIWeaponChangePanel::_nameWeapon)
      .Field("_receiveButton", &UIWeaponChangePanel::_receiveButton)
      .Field("_buttonLeft", &UIWeaponChangePanel::_buttonLeft)
      .Field("_buttonRight", &UIWeaponChangePanel::_buttonRight)
      .Operation("ButtonWeaponChangeLeft", &UIWeaponChangePanel::ButtonWeaponChangeLeft)
      .Operation("ButtonWeaponChangeRight", &UIWeaponChangePanel::ButtonWeaponChangeRight)
      .Operation("TouchReceiveButton", &UIWeaponChangePanel::TouchReceiveButton);
}

}  // namespace Game::Garage
