#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class DebugShapeKind { Box, Sphere, Capsule, Hull };

// One collider as a plain shape in world space, for a debug view to draw.
struct DebugShape {
  DebugShapeKind kind = DebugShapeKind::Box;
  glm::vec3 position{0.0f};  // centre
  // A capsule's axis is this rotation's local Y.
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.0f};   // boxes
  float radius = 0.0f;           // spheres and capsules
  float height = 0.0f;           // capsules, end to end
  std::vector<glm::vec3> edges;  // hulls: world-space segments, two points each
  bool isTrigger = false;
  bool isStatic = false;    // belongs to no body
  bool isSleeping = false;  // its body sleeps
};

}  // namespace engine
