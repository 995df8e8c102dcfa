/*
 * Shows one weapon parameter as a number, a step text and two bars. Initiation binds the weapon,
 * and UpdateData must be called after each change, since nothing here watches the weapon.
 */
#include "game/garage/InformationLine.h"

#include <string>

#include "game/weapon/WeaponPresets.h"
#include "helpers/Utils.h"

namespace Game::Garage {

using EngineHelpers::Utils;

void InformationLine::Initiation(Weapon::WeaponPresets& weapon) {
  _weapon = &weapon;
}

void InformationLine::UpdateData() {
  if (!_weapon) return;
  const Weapon::WeaponPresets& weapon = *_weapon;
  const int progress = weapon.GetProgress(_paramType);
  const int maxProgress = weapon.GetMaxProgress(_paramType);
  const int basic = weapon.GetBasicProgress(_paramType);
  const int oneStep = weapon.GetOneStepProgress(_paramType);

  // Progress counts from the weapon's basic value, so the two are added for display.
  if (_progressValue) _progressValue->SetText(std::to_string(progress + basic));
  const bool belowMax = progress < maxProgress;
  // Below the maximum the mark needs a price that is not negative; at the maximum it stays on.
  if (_plusValue) _plusValue->SetActive(!belowMax || weapon.GetUpgradePrice(_paramType) >= 0);
  if (_oneStepProgress)
    _oneStepProgress->SetText(belowMax ? "+" + std::to_string(oneStep) : "最大");

  // Both bars share this scale. With basic 10, maximum 40, progress 20 and a step of 5, the full
  // length is 50, the current bar stands at 30 / 50 = 0.6 and the next at 35 / 50 = 0.7.
  const float full = static_cast<float>(maxProgress + basic);
  if (_imageNext)
    _imageNext->SetFillAmount(
        Utils::Normalize(static_cast<float>(progress + basic + oneStep), 0.0f, full));
  if (_imageCurrent)
    _imageCurrent->SetFillAmount(
        Utils::Normalize(static_cast<float>(progress + basic), 0.0f, full));
  // Has to come last, since it may hide the plus mark switched on above.
  SetActiveElements(weapon.IsReceived);
}

void InformationLine::SetActiveElements(bool value) {
  if (_imageNext) _imageNext->gameObject().SetActive(value);
  // Only ever hides the mark; for a received weapon the choice made in UpdateData stands.
  if (_plusValue && !value) _plusValue->SetActive(false);
}

}  // namespace Game::Garage

namespace Game::Garage {

void InformationLine::Reflect(::engine::TypeBuilder<InformationLine>& type) {
  type.Field("_plusValue", &InformationLine::_plusValue)
      .Field("_progressValue", &InformationLine::_progressValue)
      .Field("_oneStepProgress", &InformationLine::_oneStepProgress)
      .Field("_imageCurrent", &InformationLine::_imageCurrent)
      .Field("_imageNext", &InformationLine::_imageNext)
      .Field("_paramType", &InformationLine::_paramType);
}

}  // namespace Game::Garage
