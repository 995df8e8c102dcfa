#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The offer of a weapon at a weapons checkpoint. Created when needed; its offer comes with the
// weapon-receiving screen.
class WeaponRreceivingScreen : public engine::Component {
  ENGINE_TYPE(WeaponRreceivingScreen) {}

  // Offers the weapon; the weapon-receiving screen fills it in.
  void Show(BaseCore::WeaponType) {}
};
ENGINE_REGISTER(WeaponRreceivingScreen)

}  // namespace Game::UI
