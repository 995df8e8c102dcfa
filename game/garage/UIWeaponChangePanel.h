#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace Game {
class CheckPoint;
}
namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The in-level weapon panel of shooting levels: the weapon's name, arrows to switch between open
// weapons, and the offer to take a weapon being tried out for a rewarded ad. The player picks his
// weapon on the way to the first stand; from there on the panel leaves the fight clear.
class UIWeaponChangePanel : public engine::Component {
  ENGINE_TYPE(UIWeaponChangePanel);

  void ButtonWeaponChangeLeft();
  void ButtonWeaponChangeRight();
  void TouchReceiveButton();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerChangingWeapons(Weapon::WeaponPresets& weapon);
  void HandlerCountWeaponsChanged();
  void HandlerBeginOfLevelCreation(int level);
  static bool IsShootingLevel();
  void HandlerCheckPointAchieved(CheckPoint& point);

  engine::Ref<engine::Text> _nameWeapon;
  engine::Ref<engine::GameObject> _receiveButton;
  engine::Ref<engine::GameObject> _buttonLeft;
  engine::Ref<engine::GameObject> _buttonRight;
};
ENGINE_REGISTER(UIWeaponChangePanel)

}  // namespace Game::Garage
