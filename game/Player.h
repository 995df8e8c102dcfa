#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The player character, registered in Controllers by the game controller. Its walk and health come
// with the level flow.
class Player : public engine::Component {
  ENGINE_TYPE(Player) {}
};
ENGINE_REGISTER(Player)

}  // namespace Game
