#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The menu button that offers the bonus melee level. The screen flow sets it up at start-up;
// its offer comes with the HUD.
class ButtonLevelMeleeCombat : public engine::Component {
  ENGINE_TYPE(ButtonLevelMeleeCombat) {}

  // Set-up at start-up, before any level; the HUD fills it in.
  void Initiation() {}
  // After a level change: whether a bonus level can be offered. The HUD fills it in.
  void UpdateState() {}
};
ENGINE_REGISTER(ButtonLevelMeleeCombat)

}  // namespace Game::UI
