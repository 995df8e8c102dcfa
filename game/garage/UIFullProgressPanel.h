#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"
#include "game/garage/UISlot.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The weapon's level, the next one, and the steps of all three parameters towards it. At the
// last weapon level only the maximum mark stays.
class UIFullProgressPanel : public engine::Component {
  ENGINE_TYPE(UIFullProgressPanel);

  void Initiation(Weapon::WeaponPresets& weapon);
  void UpdateData();

 protected:
  void OnDestroy() override;

 private:
  void HandlerWeaponMaxLevel() { SetRootsVisible(false); }
  void SetRootsVisible(bool value);

  engine::Ref<engine::Text> _textCurrentLevel;
  engine::Ref<engine::Text> _textNextLevel;
  std::vector<engine::Ref<UISlot>> _progressBar;
  engine::Ref<engine::GameObject> _rootProgressBar;
  engine::Ref<engine::GameObject> _rootCurrentLevel;
  engine::Ref<Weapon::WeaponPresets> _weapon;
  int _needSteps = 0;
  int _hasSteps = 0;
};
ENGINE_REGISTER(UIFullProgressPanel)

}  // namespace Game::Garage
