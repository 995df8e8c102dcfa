#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

// The showcase of a weapon on offer, registered by the game controller. The showcase camera
// and the models come with the weapon models.
class WeaponReceiving : public engine::Component {
  ENGINE_TYPE(WeaponReceiving) {}

  // Shows the model of the weapon on offer; the weapon models fill it in.
  void TurnOn(BaseCore::WeaponType) {}
  // Hides the showcase; the weapon models fill it in.
  void TurnOff() {}
};
ENGINE_REGISTER(WeaponReceiving)

}  // namespace Game::Weapon
