/*
 * Turns a sphere query into one reaction per collider. The hits are first copied into a list
 * without repeats, then each survivor gets the push through the first of three routes that fits
 * it; a collider with none of them is left alone.
 */
#include "game/props/Blast.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/IDamageable.h"
#include "game/props/ExplosionReceiver.h"
#include "game/props/PropPieces.h"

namespace Game {

void Blast(engine::Scene& scene, glm::vec3 center, float radius, float force, uint32_t layerMask,
           bool isDamaging) {
  std::vector<engine::Collider*> found =
      scene.GetSystem<engine::PhysicsWorld>().OverlapSphere(center, radius, layerMask);
  // The reactions below set off other explosions, tear limbs and destroy objects: hold what
  // was found by references that read as empty once their target is gone.
  std::vector<engine::Ref<engine::Collider>> caught;
  caught.reserve(found.size());
  // Keeps the first occurrence and the query's order: A, B, A becomes A, B.
  for (engine::Collider* collider : found)
    if (std::find(caught.begin(), caught.end(), collider) == caught.end())
      caught.emplace_back(collider);
  for (const auto& ref : caught) {
    engine::Collider* collider = ref.Get();
    if (!collider) continue;
    engine::GameObject& object = collider->gameObject();
    const glm::vec3 direction = DirectionBetween(center, collider->transform().position());
    if (auto* receiver = object.GetComponent<ExplosionReceiver>()) {
      receiver->TakeExplosionDamage(direction, force, isDamaging);
    } else if (IDamageable* damageable = FindDamageable(object)) {
      damageable->TakeExplosion(direction, force, isDamaging);
    } else if (engine::Rigidbody* body = collider->attachedRigidbody()) {
      // Repeats are removed per collider, not per body, so a body with three caught colliders that
      // reach this branch is pushed three times. isDamaging plays no part here.
      body->AddForce(direction * force, engine::ForceMode::VelocityChange);
    }
  }
}

}  // namespace Game
