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

namespace {

// One thing the blast reaches, through the first of its colliders found: an object that
// answers explosions, or else a body to push.
struct Reached {
  engine::Ref<engine::Collider> collider;
  engine::Ref<engine::GameObject> answering;
  engine::Ref<engine::Rigidbody> body;
};

template <class T>
bool Holds(const std::vector<Reached>& reached, engine::Ref<T> Reached::*member, const T* target) {
  return std::any_of(reached.begin(), reached.end(),
                     [&](const Reached& entry) { return (entry.*member).Get() == target; });
}

// Decided before anyone answers, while every collider found still exists.
std::vector<Reached> WhatIsReached(const std::vector<engine::Collider*>& found) {
  std::vector<Reached> reached;
  reached.reserve(found.size());
  for (engine::Collider* collider : found) {
    engine::GameObject& object = collider->gameObject();
    engine::GameObject* answering = nullptr;
    if (auto* receiver = object.GetComponent<ExplosionReceiver>()) {
      answering = receiver->Owner();
      // A receiver with no owner takes the blast for nothing.
      if (!answering) continue;
    } else if (FindDamageable(object)) {
      answering = &object;
    }
    if (answering) {
      if (!Holds(reached, &Reached::answering, answering))
        reached.push_back({collider, answering, {}});
      continue;
    }
    engine::Rigidbody* body = collider->attachedRigidbody();
    if (body && !Holds(reached, &Reached::body, body)) reached.push_back({collider, {}, body});
  }
  return reached;
}

}  // namespace

void Blast(engine::Scene& scene, glm::vec3 center, float radius, float force, uint32_t layerMask,
           bool isDamaging) {
  // The answers below set off other explosions, tear limbs and destroy objects: what was
  // found is held by references that read as empty once their target is gone.
  const std::vector<Reached> reached = WhatIsReached(
      scene.GetSystem<engine::PhysicsWorld>().OverlapSphere(center, radius, layerMask));
  for (const Reached& entry : reached) {
    engine::Collider* collider = entry.collider.Get();
    if (!collider) continue;
    const glm::vec3 direction = DirectionBetween(center, collider->transform().position());
    if (const engine::GameObject* answering = entry.answering.Get()) {
      if (IDamageable* damageable = FindDamageable(*answering))
        damageable->TakeExplosion(direction, force, isDamaging);
    } else if (engine::Rigidbody* body = entry.body.Get()) {
      body->AddForce(direction * force, engine::ForceMode::VelocityChange);
    }
  }
}

}  // namespace Game
