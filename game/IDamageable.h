#pragma once

#include <glm/glm.hpp>

namespace Game {

// Anything an explosion can reach: zombies and the damageable props.
class IDamageable {
 public:
  virtual void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) = 0;

 protected:
  ~IDamageable() = default;
};

}  // namespace Game
