#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// One parameter's value line of the upgrade screen: the value, what the next step adds, and
// two bars (the value now, and with the next step).
class InformationLine : public engine::Component {
  ENGINE_TYPE(InformationLine);

  void Initiation(Weapon::WeaponPresets& weapon);
  void UpdateData();
  // The next-step bar and the plus mark belong to a weapon that can be upgraded.
  void SetActiveElements(bool value);

 private:
  engine::Ref<engine::GameObject> _plusValue;
  engine::Ref<engine::Text> _progressValue;
  engine::Ref<engine::Text> _oneStepProgress;
  engine::Ref<engine::Image> _imageCurrent;
  engine::Ref<engine::Image> _imageNext;
  BaseCore::ParamType _paramType = BaseCore::ParamType::DAMAGE;
  engine::Ref<Weapon::WeaponPresets> _weapon;
};
ENGINE_REGISTER(InformationLine)

}  // namespace Game::Garage
