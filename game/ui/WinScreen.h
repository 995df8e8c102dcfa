#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/AchievementCounter.h"

namespace Game::UI {

// The screen of a won level with its rewards. Created when needed; its sequence comes with the
// win screen.
class WinScreen : public engine::Component {
  ENGINE_TYPE(WinScreen) {}

  // Brings the screen up with the level's critical hits; the win screen fills it in.
  void Show(const AchievementCounter&) {}
};
ENGINE_REGISTER(WinScreen)

}  // namespace Game::UI
