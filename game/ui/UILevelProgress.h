#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The level progress widget of the menu: the icons of the current and the next location skin
// and the stage counters. The skin manager tells it when they change; what it draws comes with
// the in-level widgets.
class UILevelProgress : public engine::Component {
  ENGINE_TYPE(UILevelProgress) {}

  // Reads the skin icons and counters again.
  void UpdateInfo() { ++_updates; }
  // How many times it was told to read them.
  int Updates() const { return _updates; }

 private:
  int _updates = 0;
};
ENGINE_REGISTER(UILevelProgress)

}  // namespace Game::UI
