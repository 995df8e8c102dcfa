#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game::Weapon {

// A pause panel offering power-ups. It stops the game while open; choosing a power-up grants
// nothing yet.
class SelectPowerUp : public engine::Component {
  ENGINE_TYPE(SelectPowerUp);

  void ShowPanel();
  void HidePanel();
  void ActivePowerUp(int /*index*/) {}

  const std::vector<engine::Ref<engine::Image>>& Buttons() const { return _buttons; }

 private:
  std::vector<engine::Ref<engine::Image>> _buttons;
};
ENGINE_REGISTER(SelectPowerUp)

}  // namespace Game::Weapon
