#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace Game {

// Sits on a collider that belongs to something else (a zombie's limb) and hands the
// explosions that reach it to that owner.
class ExplosionReceiver : public engine::Component {
  ENGINE_TYPE(ExplosionReceiver);

  // The owner's first explosion answer gets the blast; nothing when it has none.
  void TakeExplosionDamage(glm::vec3 directionShot, float explosionForce, bool isDamaging);

  void SetOwner(engine::GameObject* owner) { _owner = owner; }

 private:
  engine::Ref<engine::GameObject> _owner;
};
ENGINE_REGISTER(ExplosionReceiver)

}  // namespace Game
