/*
 * Offers a weapon at a checkpoint and withdraws the offer if it is already owned. Awake decides
 * that, Start hides the models, ShowWeapons pops them up, and Achieved hides them and opens the
 * receiving screen.
 */
#include "game/CheckPointWeapons.h"

#include <algorithm>
#include <vector>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "game/PopUpScale.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"

namespace Game {

void CheckPointWeapons::Awake() {
  // The base builds the trigger first, so an owned weapon has a collider to remove below.
  CheckPoint::Awake();
  const Weapon::WeaponController* weapons = BaseCore::Controllers::WeaponsController.Get();
  // Without a weapon controller ownership is unknown, and the checkpoint stays.
  if (!weapons) return;
  const std::vector<BaseCore::WeaponType>& owned = weapons->AllWeapons();
  if (std::find(owned.begin(), owned.end(), _typeWeapon) == owned.end()) return;
  // From here on ShowWeapons does nothing, so the hidden models stay hidden.
  _isDeactivate = true;
  if (engine::BoxCollider* collider = _collider.Get()) scene().Destroy(*collider);
  HideWeapons();
  scene().Destroy(*this);
}

void CheckPointWeapons::Start() {
  HideWeapons();
}

void CheckPointWeapons::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  HideWeapons();
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get())
    ui->ShowWeaponRreceivingScreen(_typeWeapon);
  BaseCore::Events::PointWeapon();
}

void CheckPointWeapons::ShowWeapons(Zombie::Enemy* /*targetEmemy*/) {
  if (_isDeactivate) return;
  if (engine::GameObject* models = _modelsWeapons.Get()) PopUpScale(*models);
}

void CheckPointWeapons::HideWeapons() {
  if (engine::GameObject* models = _modelsWeapons.Get()) models->SetActive(false);
}

void CheckPointWeapons::OnDestroy() {
  // Ends a pop-up still running on the models, which are a separate object.
  if (engine::GameObject* models = _modelsWeapons.Get()) StopPopUpScale(*models);
}

}  // namespace Game

namespace Game {

void CheckPointWeapons::Reflect(::engine::TypeBuilder<CheckPointWeapons>& type) {
  type.Base<CheckPoint>()
      .Field("_typeWeapon", &CheckPointWeapons::_typeWeapon)
      .Field("_modelsWeapons", &CheckPointWeapons::_modelsWeapons)
      .Operation("HideWeapons", &CheckPointWeapons::HideWeapons);
}

}  // namespace Game
