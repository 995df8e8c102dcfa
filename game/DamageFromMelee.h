#pragma once

#include <glm/glm.hpp>

namespace Game {

// How a blade blow pushes what it kills.
struct DamageFromMelee {
  glm::vec3 direction{0.0f};
  float force = 0.0f;
};

}  // namespace Game
