#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The magazine counter of the in-level HUD. The screen flow sets it up at start-up; its
// counting comes with the HUD.
class UIAmmo : public engine::Component {
  ENGINE_TYPE(UIAmmo) {}

  // Set-up at start-up, before any level; the HUD fills it in.
  void Initiation() {}
};
ENGINE_REGISTER(UIAmmo)

}  // namespace Game::UI
