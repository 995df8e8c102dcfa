#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

// Offers a new weapon at a weapons checkpoint; registered by the game controller. The offer comes
// with the weapon models.
class WeaponReceiving : public engine::Component {
  ENGINE_TYPE(WeaponReceiving) {}
};
ENGINE_REGISTER(WeaponReceiving)

}  // namespace Game::Weapon
