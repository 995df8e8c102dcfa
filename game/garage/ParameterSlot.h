#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/garage/UISlot.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

class UpgradeScreen;

// One purchase row of the upgrade screen: the steps of the parameter's current level, and a
// button that buys the next step with coins or, when the coins fall short, for a rewarded ad.
class ParameterSlot : public engine::Component {
  ENGINE_TYPE(ParameterSlot);

  void Initiation(Weapon::WeaponPresets& weapon);
  void UpdateData();
  // The buy button: one step for its price, for a received weapon with coins enough.
  void ButtonClick();
  // The ad button: one step for a watched rewarded ad.
  void ButtonClickAd();

  BaseCore::ParamType ParamType() const { return _paramType; }
  int PriceUpgrade() const { return _priceUpgrade; }
  bool IsEnoughCoins() const { return _isEnoughCoins; }

 private:
  // One step of the parameter, in memory; false when none could be bought.
  bool Upgrade();

  engine::Ref<UpgradeScreen> _upgradeScreen;
  std::vector<engine::Ref<UISlot>> _progressBar;
  engine::Ref<engine::Text> _textButton;
  engine::Ref<engine::GameObject> _buttonAd;
  engine::Ref<engine::GameObject> _patch;
  BaseCore::ParamType _paramType = BaseCore::ParamType::DAMAGE;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Image> _imageButton;
  engine::Color _colorInactiveButton{0.45f, 0.45f, 0.45f, 1.0f};
  engine::Color _colorActiveButton{0.2f, 0.75f, 0.3f, 1.0f};
  engine::Ref<Weapon::WeaponPresets> _weapon;
  int _priceUpgrade = 0;
  int _needSteps = 0;
  int _hasSteps = 0;
  bool _isEnoughCoins = false;
};
ENGINE_REGISTER(ParameterSlot)

}  // namespace Game::Garage
