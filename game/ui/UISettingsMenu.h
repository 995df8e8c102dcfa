#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The settings menu of the between-levels screen. The screen flow sets it up at start-up; its
// switches come with the settings menu.
class UISettingsMenu : public engine::Component {
  ENGINE_TYPE(UISettingsMenu) {}

  // Set-up at start-up; the settings menu fills it in.
  void Initiation() {}
};
ENGINE_REGISTER(UISettingsMenu)

}  // namespace Game::UI
