/*
 * Fills the panel from the weapon that Initiation stored. UpdateData turns its level into two
 * texts, its step counts into lit cells, and its distance from the last level into the visibility
 * of the two roots. The WeaponMaxLevel event hides the same roots without waiting for a refresh.
 * UpdateData does nothing until Initiation has run.
 */
#include "game/garage/UIFullProgressPanel.h"

#include <string>

#include "core/Events.h"
#include "game/garage/StepBar.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

using BaseCore::Events;

// Each weapon the screen shows initiates the panel again; one subscription serves them all.
void UIFullProgressPanel::Initiation(Weapon::WeaponPresets& weapon) {
  _weapon = &weapon;
  SetRootsVisible(true);
  // Dropping the earlier subscription first keeps the handler from being registered twice when
  // Initiation runs again.
  Events::WeaponMaxLevel.Unsubscribe(this, &UIFullProgressPanel::HandlerWeaponMaxLevel);
  Events::WeaponMaxLevel.Subscribe(this, &UIFullProgressPanel::HandlerWeaponMaxLevel);
}

void UIFullProgressPanel::OnDestroy() {
  Events::WeaponMaxLevel.Unsubscribe(this, &UIFullProgressPanel::HandlerWeaponMaxLevel);
}

void UIFullProgressPanel::UpdateData() {
  if (!_weapon) return;
  const Weapon::WeaponPresets& weapon = *_weapon;
  // Levels count from zero: with maxLevel 5, level 3 shows "4" and "5", while level 4 shows the
  // maximum mark and hides the roots.
  const bool belowLast = weapon.currentLevel < weapon.maxLevel - 1;
  if (_textCurrentLevel) _textCurrentLevel->SetText(std::to_string(weapon.currentLevel + 1));
  if (_textNextLevel)
    _textNextLevel->SetText(belowLast ? std::to_string(weapon.currentLevel + 2) : "最大");
  _needSteps = weapon.GetNeedStepsUpgradeWeapon();
  _hasSteps = weapon.GetHasStepsUpgradeWeapon();
  ShowSteps(_progressBar, _needSteps, _hasSteps);
  SetRootsVisible(belowLast);
}

void UIFullProgressPanel::SetRootsVisible(bool value) {
  if (_rootProgressBar) _rootProgressBar->SetActive(value);
  if (_rootCurrentLevel) _rootCurrentLevel->SetActive(value);
}

}  // namespace Game::Garage

namespace Game::Garage {

void UIFullProgressPanel::Reflect(::engine::TypeBuilder<UIFullProgressPanel>& type) {
  type.Field("_textCurrentLevel", &UIFullProgressPanel::_textCurrentLevel)
      .Field("_textNextLevel", &UIFullProgressPanel::_textNextLevel)
      .Field("_progressBar", &UIFullProgressPanel::_progressBar)
      .Field("_rootProgressBar", &UIFullProgressPanel::_rootProgressBar)
      .Field("_rootCurrentLevel", &UIFullProgressPanel::_rootCurrentLevel);
}

}  // namespace Game::Garage
