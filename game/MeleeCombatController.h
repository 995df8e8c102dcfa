#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The blade of melee levels. What the player calls so far; the swipes come with the combat.
class MeleeCombatController : public engine::Component {
  ENGINE_TYPE(MeleeCombatController) {}

  void ResetState() {}
};
ENGINE_REGISTER(MeleeCombatController)

}  // namespace Game
