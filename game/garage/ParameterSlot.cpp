/*
 * Sells one step of a weapon parameter at a time and redraws the row to match. UpdateData caches
 * the price and whether the coins cover it, and ButtonClick relies on that cache, so the row must
 * be refreshed when the balance or weapon changes. The coin and ad paths meet in Upgrade, which
 * adds the step, tries to raise the weapon's level and then updates the whole screen.
 */
#include "game/garage/ParameterSlot.h"

#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/PlayerState.h"
#include "core/ads/AdPlacements.h"
#include "core/analytics/Analytics.h"
#include "game/GameController.h"
#include "game/garage/StepBar.h"
#include "game/garage/UpgradeScreen.h"
#include "game/weapon/WeaponPresets.h"
#include "helpers/Utils.h"

namespace Game::Garage {

using BaseCore::App;
using BaseCore::Controllers;

// Only stores the weapon; the row shows its values after the next UpdateData.
void ParameterSlot::Initiation(Weapon::WeaponPresets& weapon) {
  _weapon = &weapon;
}

void ParameterSlot::UpdateData() {
  if (!_weapon) return;
  _priceUpgrade = _weapon->GetUpgradePrice(_paramType);
  // A negative price means fully bought. With -1, a balance of 0 already counts as enough, so the
  // ad button is hidden and the buy button stays.
  _isEnoughCoins = App::PlayerState()->AmountCoins() >= static_cast<float>(_priceUpgrade);
  if (_imageButton)
    _imageButton->SetColor(_isEnoughCoins ? _colorActiveButton : _colorInactiveButton);
  if (_button) {
    _button->SetInteractable(_isEnoughCoins);
    _button->gameObject().SetActive(_isEnoughCoins);
  }
  if (_buttonAd) _buttonAd->SetActive(!_isEnoughCoins);

  const bool fullyBought = _priceUpgrade < 0;
  if (_textButton) _textButton->SetText(fullyBought ? "最大" : std::to_string(_priceUpgrade));
  if (_patch) _patch->SetActive(fullyBought);

  _needSteps = _weapon->GetUpgradeSteps(_paramType);
  _hasSteps = _weapon->GetCompleteSteps(_paramType);
  // With 5 steps needed and 2 bought, cells 0 to 4 are shown and cells 0 and 1 are lit.
  ShowSteps(_progressBar, _needSteps, _hasSteps);
}

void ParameterSlot::ButtonClick() {
  if (!_weapon || !_isEnoughCoins || !_weapon->IsReceived) return;
  if (!_weapon->IsItParamCanBeUpgraded(_paramType)) return;
  App::PlayerState()->BuyForCoins(_priceUpgrade, *_weapon, [this] { Upgrade(); });
}

void ParameterSlot::ButtonClickAd() {
  // The ad ends later, when the slot may be gone, so the callback tests a Ref instead of using
  // `this`.
  const engine::Ref<ParameterSlot> self = this;
  App::ShowRewardedAd(BaseCore::Ads::AdPlacements::RewardParameter, [self](bool rewarded) {
    if (!rewarded || !self || !self->_weapon) return;
    // Upgrade changes the weapon only in memory, so this path saves it, and only if a step was
    // really added.
    if (self->Upgrade()) App::PlayerState()->SaveWeapon(*self->_weapon);
  });
}

bool ParameterSlot::Upgrade() {
  if (!_weapon) return false;
  Weapon::WeaponPresets& weapon = *_weapon;
  // A step that can no longer be bought (the ad ended after the level was bought out) raises
  // nothing.
  if (!weapon.AddParam(_paramType)) return false;
  UpdateData();
  // UpLevel runs only when the check before it passes; TryUpgradeLevel below runs either way.
  const bool levelUp = weapon.IsItPossibleToUpgradeWeapons() && weapon.UpLevel();
  weapon.TryUpgradeLevel();
  if (levelUp) {
    BaseCore::Analytics::WeaponsUpgraded(
        weapon.type, weapon.currentLevel, Controllers::Game->CurrentLevelNumber(),
        EngineHelpers::Utils::RoundToInt(App::PlayerState()->AmountCoins()));
  }
  // Comes after the level calls so the screen reads the weapon as they leave it.
  if (_upgradeScreen) _upgradeScreen->UpdateScreen();
  return true;
}

}  // namespace Game::Garage

namespace Game::Garage {

void ParameterSlot::Reflect(::engine::TypeBuilder<ParameterSlot>& type) {
  type.Field("_upgradeScreen", &ParameterSlot::_upgradeScreen)
      .Field("_progressBar", &ParameterSlot::_progressBar)
      .Field("_textButton", &ParameterSlot::_textButton)
      .Field("_buttonAd", &ParameterSlot::_buttonAd)
      .Field("_patch", &ParameterSlot::_patch)
      .Field("_paramType", &ParameterSlot::_paramType)
      .Field("_button", &ParameterSlot::_button)
      .Field("_imageButton", &ParameterSlot::_imageButton)
      .Field("_colorInactiveButton", &ParameterSlot::_colorInactiveButton)
      .Field("_colorActiveButton", &ParameterSlot::_colorActiveButton)
      .Operation("ButtonClick", &ParameterSlot::ButtonClick)
      .Operation("ButtonClickAd", &ParameterSlot::ButtonClickAd);
}

}  // namespace Game::Garage
