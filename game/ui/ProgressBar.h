#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game::UI {

// The level's progress bar in the in-level HUD: a filled image the screen flow empties when the
// game screen hides. Its following of the path comes with the HUD.
class ProgressBar : public engine::Component {
  ENGINE_TYPE(ProgressBar) { type.Field("_fill", &ProgressBar::_fill); }

  // Set-up at start-up, before any level; the HUD fills it in.
  void Initiation() {}
  engine::Image* Fill() const { return _fill.Get(); }

 private:
  engine::Ref<engine::Image> _fill;
};
ENGINE_REGISTER(ProgressBar)

}  // namespace Game::UI
