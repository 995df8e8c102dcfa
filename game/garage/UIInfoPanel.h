/*
 * Declares a panel that refers to one weapon at a time: Initiation replaces it for the panel and
 * its lines, and UpdateData redraws from it.
 */
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"
#include "game/garage/InformationLine.h"

namespace Game::Garage {

// The weapon's name and level over its three parameter lines.
class UIInfoPanel : public engine::Component {
  ENGINE_TYPE(UIInfoPanel);

  void Initiation(Weapon::WeaponPresets& weapon);
  void UpdateData();

 private:
  engine::Ref<engine::Text> _nameWeapon;
  engine::Ref<engine::Text> _levelWeapon;
  // Empty entries are allowed; both methods skip them.
  std::vector<engine::Ref<InformationLine>> _informationLines;
  engine::Ref<Weapon::WeaponPresets> _weapon;
};
ENGINE_REGISTER(UIInfoPanel)

}  // namespace Game::Garage
