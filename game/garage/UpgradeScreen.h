#pragma once

#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/garage/ParameterSlot.h"
#include "game/garage/UIFullProgressPanel.h"
#include "game/garage/UIInfoPanel.h"
#include "game/ui/ButtonGetMoney.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The garage's screen over the weapon bench, borrowed by the screen controller: the weapon's
// values and level, one purchase row per parameter, the coins-for-an-ad button, the arrows
// between open weapons and, for a weapon not yet received, the offer to take it for an ad.
// Its animator comes in on the trigger "Show" and goes on "Hide".
class UpgradeScreen : public engine::Component {
  ENGINE_TYPE(UpgradeScreen);

  // Once, at the first show.
  void Initiation();
  void SetWeapon(Weapon::WeaponPresets& weapon);
  void Show();
  void Hide();
  // Bound to the continue button: back to the main screen.
  void TapToContinueButton();
  void UpdateScreen();

  bool IsShow() const { return _isShow; }
  const std::vector<engine::Ref<ParameterSlot>>& ParameterSlots() const { return _parameterSlots; }

 protected:
  void OnDestroy() override;

 private:
  void HandlerAmountCoinsChanged() { UpdateScreen(); }

  engine::Ref<engine::Animator> _animator;
  engine::Ref<UIInfoPanel> _uiInfoPanel;
  engine::Ref<UIFullProgressPanel> _uiFullProgress;
  engine::Ref<UI::ButtonGetMoney> _getMoneyButton;
  std::vector<engine::Ref<ParameterSlot>> _parameterSlots;
  engine::Ref<engine::GameObject> _buttonLeft;
  engine::Ref<engine::GameObject> _buttonRight;
  engine::Ref<engine::GameObject> _receivePanel;
  int _countRewardMoneyButton = 300;
  bool _isShow = false;
  bool _isInitiated = false;
};
ENGINE_REGISTER(UpgradeScreen)

}  // namespace Game::Garage
