#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "game/IDamageable.h"
#include "game/ObjectGettingDamage.h"
#include "game/props/Blast.h"

namespace Game {

// The explosive barrel: any hit or any explosion sets it off, and its blast damages and throws
// everything around it, so barrels set each other off.
class ExplosionBarrel : public ObjectGettingDamage, public IDamageable {
  ENGINE_TYPE(ExplosionBarrel);

  static constexpr float kEffectSeconds = 5.0f;

  bool isExplosion = false;

  void TakeDamage(float damage, glm::vec3 direction) override;
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;

 private:
  void OnExplosion(glm::vec3 position);

  engine::Ref<engine::GameObject> _explosionEff;
  glm::vec3 _positionOffsetEff{0.0f};
  float _explosionRadius = 4.0f;
  float _explosionForce = 8.0f;
  uint32_t _layerMask = kExplosionLayers;
};
ENGINE_REGISTER(ExplosionBarrel)

}  // namespace Game
