#pragma once

#include "engine/core/game_object.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

namespace Zombie {
class Enemy;
}

// The bomb a zombie carries: it goes off when its carrier dies or when it is hit, and strips
// its carrier's skin, leaving it one hit point. It harms nothing else.
class Bomb : public ObjectGettingDamage {
  ENGINE_TYPE(Bomb);

  static constexpr double kCarrierCheckSeconds = 0.5;
  static constexpr float kEffectSeconds = 5.0f;

  bool isExplosion = false;

  void TakeDamage(float damage, glm::vec3 direction) override;

  Zombie::Enemy* Carrier() const { return _enemy.Get(); }

 protected:
  void OnEnable() override;

 private:
  engine::Routine CheckCarrier();
  void Explode();

  engine::Ref<engine::GameObject> _explosionEff;
  glm::vec3 _positionOffsetEff{0.0f};
  engine::Ref<Zombie::Enemy> _enemy;
  engine::RoutineHandle _check;
};
ENGINE_REGISTER(Bomb)

}  // namespace Game
