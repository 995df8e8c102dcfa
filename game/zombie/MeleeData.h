#pragma once

#include <glm/glm.hpp>

#include "engine/core/type_registry.h"

namespace Game::Zombie {

// The share of its full hit points a zombie loses to one blade blow: from x to y.
struct MeleeData {
  ENGINE_TYPE(MeleeData);

  glm::vec2 damage{0.15f, 0.5f};
};

}  // namespace Game::Zombie
