#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace Game {

class IDamageable;

// Loose pieces of broken props weigh next to nothing, so they tumble without shoving zombies.
inline constexpr float kLoosePieceMass = 0.001f;

// Where loose pieces and effects of the current level go, so that they leave with it. Null
// (the top of the scene) when no level is running.
engine::Transform* LevelRuntime();

// Frees `piece` from its prop: it keeps its place in the world under the level's runtime
// container and gets a dynamic body of its own (a body it already has turns dynamic). Its
// collider is enabled when `enableCollider` is set and left as authored otherwise.
void LoosenPiece(engine::Transform& piece, bool enableCollider);

// The first component of `object` that answers explosions; null when none does.
IDamageable* FindDamageable(const engine::GameObject& object);

// A copy of `effect` at `position`, unrotated, under `parent`, destroyed `lifetime` seconds of
// game time later. Nothing when no effect is set.
void SpawnEffect(engine::Scene& scene, const engine::Ref<engine::GameObject>& effect,
                 glm::vec3 position, engine::Transform* parent, float lifetime);

// The feel of every explosion: the phone buzzes, and the camera shakes.
void ExplosionBuzz();
void ExplosionShake();

// The unit vector from `from` to `to`; zero when they are 1e-5 apart or closer.
glm::vec3 DirectionBetween(glm::vec3 from, glm::vec3 to);

}  // namespace Game
