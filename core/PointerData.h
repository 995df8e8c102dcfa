#pragma once

#include <glm/glm.hpp>

namespace BaseCore {

// One drag step of the pointer, in screen pixels, as the touch panel passes it to the bus.
struct PointerData {
  // Movement since the previous drag step.
  glm::vec2 delta{0.0f};
  glm::vec2 position{0.0f};
};

}  // namespace BaseCore
