#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The red glow over the screen when the player is hit; reached through the screen controller.
// Its animation comes with the HUD.
class ScreenGlow : public engine::Component {
  ENGINE_TYPE(ScreenGlow) {}

  // Flashes the glow once; the HUD fills it in.
  void Show() {}
};
ENGINE_REGISTER(ScreenGlow)

}  // namespace Game::UI
