#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// A level created from its template; Controllers::Level points at the current one. Its checkpoints
// and flow come with the level flow.
class Level : public engine::Component {
  ENGINE_TYPE(Level) {}
};
ENGINE_REGISTER(Level)

}  // namespace Game
