#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Garage {

// The main screen's button to the garage.
class ButtonGarage : public engine::Component {
  ENGINE_TYPE(ButtonGarage);

  void ButtonClick();
};
ENGINE_REGISTER(ButtonGarage)

}  // namespace Game::Garage
