#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {
class Scene;
}

namespace Game {

// What a barrel's blast and a throwing wave reach: layers 0 and 3, the world and the
// zombies' ragdolls.
inline constexpr uint32_t kExplosionLayers = 9u;

// Every collider within `radius` of `center` on the layers of `layerMask` is told, in the
// order the physics engine finds them: through its ExplosionReceiver if it has one, else
// through its explosion answer, else as a velocity change of force along the way out on its
// body. Each collider is told once even when the query reports it twice; one destroyed by an
// earlier collider's reaction is skipped.
void Blast(engine::Scene& scene, glm::vec3 center, float radius, float force, uint32_t layerMask,
           bool isDamaging);

}  // namespace Game
