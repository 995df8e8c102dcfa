#include "game/CheckPointWeapons.h"

#include "core/Controllers.h"
#include "core/Events.h"
#include "game/PopUpScale.h"
#include "game/ui/UIController.h"

namespace Game {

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
  if (engine::GameObject* models = _modelsWeapons.Get()) StopPopUpScale(*models);
}

}  // namespace Game
