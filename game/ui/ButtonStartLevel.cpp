/*
 * Turns a touch into the signal that starts a level, holding it back until the game controller is
 * ready. Touch either acts or sets _touchWaiting, and Update retries a waiting touch each frame.
 * The level events show and hide the button's own object.
 */
#include "game/ui/ButtonStartLevel.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::UI {

void ButtonStartLevel::Start() {
  // Subscribed until destruction rather than while active: the button switches itself off when
  // play starts and must still hear the next level's event to come back.
  BaseCore::Events::GameStarted.Subscribe(this, &ButtonStartLevel::HandlerGameStarted);
  BaseCore::Events::LevelCreatedComplete.Subscribe(this,
                                                   &ButtonStartLevel::HandlerLevelCreatedComplete);
}

void ButtonStartLevel::OnDestroy() {
  BaseCore::Events::GameStarted.Unsubscribe(this, &ButtonStartLevel::HandlerGameStarted);
  BaseCore::Events::LevelCreatedComplete.Unsubscribe(
      this, &ButtonStartLevel::HandlerLevelCreatedComplete);
}

void ButtonStartLevel::Update() {
  if (_touchWaiting && GameAcceptsTouch()) Touch();
}

void ButtonStartLevel::HandlerGameStarted() {
  // Dropped here so that a touch left waiting does not carry over to the next level.
  _touchWaiting = false;
  gameObject().SetActive(false);
}

void ButtonStartLevel::HandlerLevelCreatedComplete(Level&, int) {
  gameObject().SetActive(true);
}

void ButtonStartLevel::OnPointerDown(const engine::PointerEventData&) {
  Touch();
}

bool ButtonStartLevel::GameAcceptsTouch() {
  // A missing controller counts as not ready, so the touch waits.
  return BaseCore::Controllers::Game && BaseCore::Controllers::Game->IsInitiation;
}

void ButtonStartLevel::Touch() {
  // The same assignment clears the flag when Update retries, so a remembered touch acts once.
  _touchWaiting = !GameAcceptsTouch();
  if (_touchWaiting) return;
  const Weapon::WeaponPresets* weapon = BaseCore::App::PlayerState()->Weapon();
  if (weapon && !weapon->IsReceived) SwitchWeapons(BaseCore::WeaponType::Shotgun);
  // The bound event is skipped when nothing is attached, but the global event below is raised
  // either way.
  if (OnTouch.listenerCount() > 0 || !OnTouch.authoredCalls().empty()) OnTouch.Invoke();
  BaseCore::Events::TouchButtonStartLevel();
}

void ButtonStartLevel::SwitchWeapons(BaseCore::WeaponType weapon) {
  BaseCore::PlayerState& state = *BaseCore::App::PlayerState();
  state.currentWeaponType = weapon;
  // Weapon() is asked again after the type has changed, so the controller is not handed the preset
  // read earlier in Touch. Without a controller the new type is still stored.
  if (BaseCore::Controllers::WeaponsController && state.Weapon())
    BaseCore::Controllers::WeaponsController->SetWeapons(*state.Weapon());
}

}  // namespace Game::UI

namespace Game::UI {

void ButtonStartLevel::Reflect(::engine::TypeBuilder<ButtonStartLevel>& type) {
  type.Field("OnTouch", &ButtonStartLevel::OnTouch).Operation("Touch", &ButtonStartLevel::Touch);
}

}  // namespace Game::UI
