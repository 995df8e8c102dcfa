#pragma once

#include "engine/core/type_registry.h"

namespace Game::Zombie {

// One situation's values for the zombie's active ragdoll.
struct MarionetteSetting {
  ENGINE_TYPE(MarionetteSetting);

  float mappingWeight = 1.0f;
  float pinWeight = 0.7f;
  float muscleWeight = 1.0f;
  float muscleSpring = 50.0f;
  float muscleDamper = 0.0f;
  bool angularLimits = true;
  bool internalCollisions = false;
};

}  // namespace Game::Zombie
