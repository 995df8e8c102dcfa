/*
 * Hands one weapon to the panel and its lines, then refreshes the name, level and lines from it on
 * request. Initiation has to run before UpdateData, which returns early while no weapon is set.
 */
#include "game/garage/UIInfoPanel.h"

#include <string>

#include "game/weapon/WeaponPresets.h"

namespace Game::Garage {

void UIInfoPanel::Initiation(Weapon::WeaponPresets& weapon) {
  _weapon = &weapon;
  for (const engine::Ref<InformationLine>& line : _informationLines)
    if (line) line->Initiation(weapon);
}

void UIInfoPanel::UpdateData() {
  if (!_weapon) return;
  if (_nameWeapon) _nameWeapon->SetText(_weapon->textNameWeapon);
  // The stored level counts from zero, so level 0 reads as "1".
  if (_levelWeapon) _levelWeapon->SetText(std::to_string(_weapon->currentLevel + 1));
  for (const engine::Ref<InformationLine>& line : _informationLines)
    if (line) line->UpdateData();
}

}  // namespace Game::Garage

namespace Game::Garage {

void UIInfoPanel::Reflect(::engine::TypeBuilder<UIInfoPanel>& type) {
  type.Field("_nameWeapon", &UIInfoPanel::_nameWeapon)
      .Field("_levelWeapon", &UIInfoPanel::_levelWeapon)
      .Field("_informationLines", &UIInfoPanel::_informationLines);
}

}  // namespace Game::Garage
