#pragma once

#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/enum_table.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
ENGINE_ENUM(QueryTriggerInteraction, UseGlobal, Ignore, Collide)

inline constexpr uint32_t kAllLayers = ~0u;
// Every layer but "Ignore Raycast" (layer 2): what a ray sees unless told otherwise.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

// Where a ray met a collider. The pointers stay valid for the rest of the frame at least; keep a
// Ref for anything longer.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface, pointing back toward the ray's origin side
  float distance = 0.0f;   // from the ray's origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body; null for a static collider
  Transform* transform = nullptr;  // the body's transform if it has one, else the collider's
};

}  // namespace engine
