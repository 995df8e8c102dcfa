/*
 * Sets off a carried bomb once, either on a hit or when a polling routine finds its carrier dead.
 * OnEnable starts the poll, and both paths end in Explode, which strikes the carrier, plays the
 * effects, asks for slow motion and destroys the bomb's object. The isExplosion flag is raised
 * first, so a call that comes back in during those steps returns at once.
 */
#include "game/props/Bomb.h"

#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/GameController.h"
#include "game/props/BreakSound.h"
#include "game/props/PropPieces.h"
#include "game/zombie/Enemy.h"

namespace Game {

void Bomb::Reflect(engine::TypeBuilder<Bomb>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_explosionEff", &Bomb::_explosionEff)
      .Field("_positionOffsetEff", &Bomb::_positionOffsetEff)
      .Field("_enemy", &Bomb::_enemy);
}

namespace {
constexpr float kFirstSlowMotionScale = 0.3f;
constexpr float kFirstSlowMotionSeconds = 0.7f;
constexpr float kDeepSlowMotionScale = 0.1f;
constexpr float kDeepSlowMotionSeconds = 0.5f;
}  // namespace

void Bomb::OnEnable() {
  // Enabling the bomb again must not start a second poll beside a running one.
  if (!isExplosion && !_check.IsRunning()) _check = StartRoutine(CheckCarrier());
}

engine::Routine Bomb::CheckCarrier() {
  while (true) {
    const Zombie::Enemy* carrier = _enemy.Get();
    // A missing carrier does not count as dead; such a bomb waits for a hit.
    if (carrier && !carrier->IsAlive()) {
      Explode();
      co_return;
    }
    co_await engine::WaitSeconds(kCarrierCheckSeconds);
  }
}

void Bomb::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  Explode();
}

void Bomb::Explode() {
  if (isExplosion) return;
  isExplosion = true;
  ExplosionBuzz();
  BreakSound::PlayOn(*this);
  _check.Stop();
  if (Zombie::Enemy* carrier = _enemy.Get()) carrier->TakeBombDamage();
  ExplosionShake();
  engine::Scene& world = scene();
  SpawnEffect(world, _explosionEff, transform().position() + _positionOffsetEff, nullptr,
              kEffectSeconds);
  if (GameController* game = BaseCore::Controllers::Game.Get()) {
    game->Slowmotion(kFirstSlowMotionScale, kFirstSlowMotionSeconds, true, 0.0f);
    // Slowmotion sets the time scale back to 1 before it eases, so this deeper one follows
    // at once and replaces the first.
    if (clock().timeScale() == 1.0f)
      game->Slowmotion(kDeepSlowMotionScale, kDeepSlowMotionSeconds, true, 0.0f);
  }
  // Last, because the steps above still read this object's transform and fields.
  world.Destroy(gameObject());
}

}  // namespace Game
