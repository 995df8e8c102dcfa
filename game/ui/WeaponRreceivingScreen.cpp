/*
 * Runs a weapon offer from entrance to exit. Show takes the next weapon from the player state,
 * fades in the background and lets ScaleInBlocks bring in the blocks one after another. Either
 * button then ends in Hide, which fades out, raises PointFinish and destroys the screen; the
 * receive button goes through a rewarded ad first. Neither _isShow nor _isButtonClick is cleared
 * again, so an instance serves one show and one click.
 */
#include "game/ui/WeaponRreceivingScreen.h"

#include <iterator>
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

// The blocks start at scale zero because ScaleInBlocks animates each of them up to one.
void WeaponRreceivingScreen::Awake() {
  _background->SetAlpha(0.0f);
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformButtonsPanel,
        _rectTransformProgressPanel, _rectTransformButtonContinue})
    if (block) block->transform().SetLocalScale(glm::vec3(0.0f));
}

void WeaponRreceivingScreen::OnDestroy() {
  DOKill();
}

// Tweens are killed by their target, so this list must name each object the screen animates: a
// block is killed through its transform, the same target ScaleInBlocks uses. Extend it along with
// any new animation.
void WeaponRreceivingScreen::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_root) tweens.Kill(*_root);
  if (_background) tweens.Kill(*_background);
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformButtonsPanel,
        _rectTransformProgressPanel, _rectTransformButtonContinue})
    if (block) tweens.Kill(block->transform());
}

// The argument is not read: the weapon comes from NextOpenWeapon. Keeping it in _typeWeapon ties
// the later grant to the weapon that was put on display.
void WeaponRreceivingScreen::Show(BaseCore::WeaponType) {
  if (_isShow) return;
  _isShow = true;
  BaseCore::PlayerState& playerState = *App::PlayerState();
  _typeWeapon = playerState.NextOpenWeapon();
  if (Controllers::WeaponReceiving)
    Controllers::WeaponReceiving->TurnOn(_typeWeapon, _rectTransformImageWeaponPanel.Get());
  Weapon::WeaponPresets* weapon = playerState.WeaponToOpen();
  _textTitle->SetText(weapon ? weapon->textNameWeapon : std::string());

  gameObject().SetActive(true);
  const engine::Ref<WeaponRreceivingScreen> self = this;
  engine::FadeTo(*_background, 1.0f, kBlockDuration).OnComplete([self] {
    if (self) self->ScaleInBlocks(0);
  });
}

// Each call scales one block and its completion calls the next index, so 0 to 3 bring in title,
// picture, progress and buttons in turn. Index 4 is past the array: it brings in the continue
// button after a delay and ends the chain.
void WeaponRreceivingScreen::ScaleInBlocks(size_t next) {
  const engine::Ref<engine::RectTransform> blocks[] = {
      _rectTransformTitle, _rectTransformImageWeaponPanel, _rectTransformProgressPanel,
      _rectTransformButtonsPanel};
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (next >= std::size(blocks)) {
    tweens.Scale(_rectTransformButtonContinue->transform(), 1.0f, kBlockDuration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(kContinueDelay)
        .SetRealTime();
    return;
  }
  const engine::Ref<WeaponRreceivingScreen> self = this;
  // An unset block is passed over at once; without this the chain would stop here and the continue
  // button would stay at scale zero.
  if (!blocks[next]) {
    ScaleInBlocks(next + 1);
    return;
  }
  tweens.Scale(blocks[next]->transform(), 1.0f, kBlockDuration)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self, next] {
        if (self) self->ScaleInBlocks(next + 1);
      });
}

// Shares _isButtonClick with ContinueButtonClick, so the first click shuts out both buttons, also
// while the ad is up.
void WeaponRreceivingScreen::ReceiveButtonClick() {
  if (_isButtonClick) return;
  _isButtonClick = true;
  // Set before the ad's outcome is known. TakeOfferedWeapon turns it back to false, so it stays
  // true, as after the continue button, when no reward is earned.
  GameController::IsOpenNewWeapon = true;
  Weapon::WeaponPresets* weapon = App::PlayerState()->WeaponToOpen();
  const std::string placement =
      BaseCore::Ads::AdPlacements::ReceiveWeapon(weapon ? weapon->nameWeapon : std::string());
  const BaseCore::WeaponType offered = _typeWeapon;
  const engine::Ref<WeaponRreceivingScreen> self = this;
  // The ad plays first; the level finishes, and the win screen pays, once it is over.
  App::ShowRewardedAd(placement, [self, offered](bool rewarded) {
    // The grant uses only the copied weapon type and no screen state, so an earned reward counts
    // even if the screen is gone by then. It comes before Hide, so the weapon is already saved
    // when PointFinish is raised.
    if (rewarded) TakeOfferedWeapon(offered);
    if (self) self->Hide();
  });
}

void WeaponRreceivingScreen::TakeOfferedWeapon(BaseCore::WeaponType offered) {
  BaseCore::PlayerState& playerState = *App::PlayerState();
  const auto index = static_cast<size_t>(offered);
  // The weapon type doubles as the index into AllWeapons. One comparison covers both ends, since a
  // negative value would turn into a huge size_t; an empty slot is refused as well.
  if (index >= playerState.AllWeapons().size() || !playerState.AllWeapons()[index]) return;
  Weapon::WeaponPresets& weapon = *playerState.AllWeapons()[index];
  // Opened and received at once and saved before anything else happens, so a run cut short
  // after the ad keeps what it paid for; the win screen then has no weapon to open.
  playerState.OpenWeapon(weapon);
  GameController::IsOpenNewWeapon = false;
  playerState.currentWeaponType = offered;
  if (Controllers::WeaponsController) Controllers::WeaponsController->SetWeapons(weapon);
  playerState.ReceiveWeapons();
  // Save follows the changes to the player state, and the event comes last so that its listeners
  // find the new weapon already current.
  playerState.Save();
  BaseCore::Events::ChangingWeapons(weapon);
}

void WeaponRreceivingScreen::ContinueButtonClick() {
  if (_isButtonClick) return;
  _isButtonClick = true;
  GameController::IsOpenNewWeapon = true;
  Hide();
}

void WeaponRreceivingScreen::Hide() {
  // The callback captures nothing of the screen, so it does not depend on the screen's lifetime.
  // The fade does: OnDestroy kills it, so kDestroyDelay has to outlast kHideDuration for
  // PointFinish to be raised at the fade's end.
  engine::FadeTo(*_root, 0.0f, kHideDuration).OnComplete([] {
    if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOff();
    BaseCore::Events::PointFinish();
  });
  scene().Destroy(gameObject(), kDestroyDelay);
}

}  // namespace Game::UI

namespace Game::UI {

void WeaponRreceivingScreen::Reflect(::engine::TypeBuilder<WeaponRreceivingScreen>& type) {
  type.Field("_root", &WeaponRreceivingScreen::_root)
      .Field("_background", &WeaponRreceivingScreen::_background)
      .Field("_rectTransformTitle", &WeaponRreceivingScreen::_rectTransformTitle)
      .Field("_rectTransformImageWeaponPanel",
             &WeaponRreceivingScreen::_rectTransformImageWeaponPanel)
      .Field("_rectTransformButtonsPanel", &WeaponRreceivingScreen::_rectTransformButtonsPanel)
      .Field("_rectTransformProgressPanel", &WeaponRreceivingScreen::_rectTransformProgressPanel)
      .Field("_rectTransformButtonContinue", &WeaponRreceivingScreen::_rectTransformButtonContinue)
      .Field("_textTitle", &WeaponRreceivingScreen::_textTitle)
      .Operation("ReceiveButtonClick", &WeaponRreceivingScreen::ReceiveButtonClick)
      .Operation("ContinueButtonClick", &WeaponRreceivingScreen::ContinueButtonClick);
}

}  // namespace Game::UI
