#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The screen of the player's death with its restart. Created when needed; its sequence comes
// with the lose screen.
class LoseScreen : public engine::Component {
  ENGINE_TYPE(LoseScreen) {}

  // Brings the screen up; the lose screen fills it in.
  void Show() {}
};
ENGINE_REGISTER(LoseScreen)

}  // namespace Game::UI
