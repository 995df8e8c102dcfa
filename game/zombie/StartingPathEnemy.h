#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace Game::Zombie {

// The waypoints a zombie walks before it turns to the player, in walking order.
class StartingPathEnemy : public engine::Component {
  ENGINE_TYPE(StartingPathEnemy);

  float StartDelay = 0.0f;
  std::vector<engine::Ref<engine::Transform>> Path;
};
ENGINE_REGISTER(StartingPathEnemy)

}  // namespace Game::Zombie
