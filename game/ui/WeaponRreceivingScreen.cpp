#include "game/ui/WeaponRreceivingScreen.h"

#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "core/ads/AdPlacements.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponReceiving.h"

namespace Game::UI {

using BaseCore::App;
using BaseCore::Controllers;

void WeaponRreceivingScreen::Awake() {
  _background->SetAlpha(0.0f);
  _rectTransformButtonsPanel->transform().SetLocalScale(glm::vec3(0.0f));
  _rectTransformButtonContinue->transform().SetLocalScale(glm::vec3(0.0f));
}

void WeaponRreceivingScreen::OnDestroy() {
  DOKill();
}

void WeaponRreceivingScreen::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_root) tweens.Kill(*_root);
  if (_background) tweens.Kill(*_background);
  if (_rectTransformButtonsPanel) tweens.Kill(_rectTransformButtonsPanel->transform());
  if (_rectTransformButtonContinue) tweens.Kill(_rectTransformButtonContinue->transform());
}

void WeaponRreceivingScreen::Show(BaseCore::WeaponType) {
  if (_isShow) return;
  _isShow = true;
  BaseCore::PlayerState& playerState = *App::PlayerState();
  _typeWeapon = playerState.NextOpenWeapon();
  if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOn(_typeWeapon);
  Weapon::WeaponPresets* weapon = playerState.WeaponToOpen();
  _textTitle->SetText(weapon ? weapon->textNameWeapon : std::string());

  gameObject().SetActive(true);
  engine::Ref<WeaponRreceivingScreen> self = this;
  engine::FadeTo(*_background, 1.0f, kBlockDuration).OnComplete([self] {
    if (!self) return;
    engine::Tweens& later = self->scene().GetSystem<engine::Tweens>();
    later.Scale(self->_rectTransformButtonsPanel->transform(), 1.0f, kBlockDuration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
          if (!self) return;
          self->scene()
              .GetSystem<engine::Tweens>()
              .Scale(self->_rectTransformButtonContinue->transform(), 1.0f, kBlockDuration)
              .SetEase(engine::Ease::OutBack)
              .SetDelay(kContinueDelay)
              .SetRealTime();
        });
  });
}

void WeaponRreceivingScreen::ReceiveButtonClick() {
  if (_isButtonClick) return;
  _isButtonClick = true;
  GameController::IsOpenNewWeapon = true;
  Weapon::WeaponPresets* weapon = App::PlayerState()->WeaponToOpen();
  const std::string placement =
      BaseCore::Ads::AdPlacements::ReceiveWeapon(weapon ? weapon->nameWeapon : std::string());
  const BaseCore::WeaponType offered = _typeWeapon;
  App::ShowRewardedAd(placement, [offered](bool rewarded) {
    if (!rewarded) return;
    BaseCore::PlayerState& playerState = *App::PlayerState();
    playerState.currentWeaponType = offered;
    Weapon::WeaponPresets* current = playerState.Weapon();
    if (!current) return;
    if (Controllers::WeaponsController) Controllers::WeaponsController->SetWeapons(*current);
    playerState.ReceiveWeapons();
    BaseCore::Events::ChangingWeapons(*current);
  });
  Hide();
}

void WeaponRreceivingScreen::ContinueButtonClick() {
  if (_isButtonClick) return;
  _isButtonClick = true;
  GameController::IsOpenNewWeapon = true;
  Hide();
}

void WeaponRreceivingScreen::Hide() {
  engine::FadeTo(*_root, 0.0f, kHideDuration).OnComplete([] {
    if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOff();
    BaseCore::Events::PointFinish();
  });
  scene().Destroy(gameObject(), kDestroyDelay);
}

}  // namespace Game::UI
