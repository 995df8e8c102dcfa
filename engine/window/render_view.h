#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace engine {

// What the passes need of the camera being drawn.
struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 right{1, 0, 0};
  glm::vec3 up{0, 1, 0};
  uint32_t cullingMask = 0xFFFFFFFFu;

  bool Sees(const GameObject& object) const { return (cullingMask >> object.layer()) & 1u; }
  // Distance in front of the camera, for sorting see-through things back to front.
  float Depth(glm::vec3 world) const { return -(view * glm::vec4(world, 1.0f)).z; }
};

// The scene's directional light and ambient term.
struct SceneLight {
  glm::vec3 toLight{0.0f, 1.0f, 0.0f};  // unit vector towards the light
  glm::vec3 color{1.0f};                // colour times intensity
  glm::vec3 ambient{0.35f};
};

}  // namespace engine
