#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The tutorial hint shown at a tutorial checkpoint, created anew at each show. Its content
// comes with the tutorial.
class TutorialScreen : public engine::Component {
  ENGINE_TYPE(TutorialScreen) {}

  // Brings the hint up; the tutorial fills it in.
  void Show() {}
};
ENGINE_REGISTER(TutorialScreen)

}  // namespace Game::UI
