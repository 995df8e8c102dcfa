#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The player's health bar of the in-level HUD; the damage feedback reaches it through the screen
// controller. Its drawing comes with the HUD.
class HpBar : public engine::Component {
  ENGINE_TYPE(HpBar) {}

  // Once the player is known: the bar's full value. The HUD fills it in.
  void Initiation(int) {}
  // Fades the bar out over `duration` seconds; the HUD fills it in.
  void Hide(float) {}
};
ENGINE_REGISTER(HpBar)

}  // namespace Game::UI
