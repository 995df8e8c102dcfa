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

// Everything with a collider within `radius` of `center` on the layers of `layerMask` is told
// once, in the order the physics engine finds its first collider: a collider's ExplosionReceiver
// hands the blast to its owner's explosion answer, a collider's own object answers through its
// explosion answer, and a body nothing answers for takes a velocity change of `force` along the
// way out. However many colliders of a zombie (fifteen limbs) or of a body are in reach, the
// zombie answers once and the body is pushed once. Whatever an earlier answer destroyed is
// skipped.
void Blast(engine::Scene& scene, glm::vec3 center, float radius, float force, uint32_t layerMask,
           bool isDamaging);

}  // namespace Game
