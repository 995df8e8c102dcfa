#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The hands animation. What the player calls so far; the clips come with the combat.
class AnimationController : public engine::Component {
  ENGINE_TYPE(AnimationController) {}

  void Revive() {}
  void LegKick() {}
  void Dead() {}
};
ENGINE_REGISTER(AnimationController)

}  // namespace Game
