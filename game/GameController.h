#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The level sequence and screen states. What other parts read of it so far: the one-based
// number of the level being played and when it started.
class GameController : public engine::Component {
  ENGINE_TYPE(GameController) {}

  // One-based number of the current normal level, as shown and reported.
  int CurrentLevelNumber = 1;
  // Game time at which the current level started.
  float StartLevelTime = 0.0f;
};
ENGINE_REGISTER(GameController)

}  // namespace Game
