#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The screen controller, the only way gameplay reaches a screen. Its screens come with the
// interface.
class UIController : public engine::Component {
  ENGINE_TYPE(UIController) {}
};
ENGINE_REGISTER(UIController)

}  // namespace Game::UI
