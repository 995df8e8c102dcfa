#include "game/garage/UpgradeScreen.h"

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

void UpgradeScreen::Awake() {
  _canvasGroup->SetAlpha(0.0f);
  _canvasGroup->SetInteractable(false);
  _canvasGroup->SetBlocksRaycasts(false);
}

void UpgradeScreen::OnDestroy() {
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void UpgradeScreen::SetWeapon(Weapon::WeaponPresets& weapon) {
  _weapon = &weapon;
  if (_textNameWeapon) _textNameWeapon->SetText(weapon.textNameWeapon);
}

void UpgradeScreen::Show() {
  if (_isShow) return;
  _isShow = true;
  engine::FadeGroup& group = *_canvasGroup;
  scene().GetSystem<engine::Tweens>().Kill(group);
  group.SetInteractable(true);
  group.SetBlocksRaycasts(true);
  engine::FadeTo(group, 1.0f, kFadeDuration);
}

void UpgradeScreen::Hide() {
  _isShow = false;
  engine::FadeGroup& group = *_canvasGroup;
  scene().GetSystem<engine::Tweens>().Kill(group);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  engine::FadeTo(group, 0.0f, kFadeDuration);
}

void UpgradeScreen::TapToContinueButton() {
  if (!_isShow) return;
  Hide();
  if (BaseCore::Controllers::Game) BaseCore::Controllers::Game->GoToMainScreen();
}

}  // namespace Game::Garage
