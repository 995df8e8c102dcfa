#pragma once

#include "game/IDamageable.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A box that jumps when hit and flies when caught in an explosion.
class Box : public ObjectGettingDamage, public IDamageable {
  ENGINE_TYPE(Box);

  // A push along the hit with a random extra lift of 0.3 to 0.8 of the push.
  void TakeDamage(float damage, glm::vec3 direction) override;
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;
};
ENGINE_REGISTER(Box)

}  // namespace Game
