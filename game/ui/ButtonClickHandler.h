#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// Gives the authored buttons it is bound to the click vibration and the click sound.
class ButtonClickHandler : public engine::Component {
  ENGINE_TYPE(ButtonClickHandler);

  void Click();
};
ENGINE_REGISTER(ButtonClickHandler)

}  // namespace Game::UI
