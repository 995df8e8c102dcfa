/*
 * Turns the first hit or explosion into one blast around the barrel. TakeExplosion goes through
 * TakeDamage to OnExplosion, which calls Blast directly, so a neighbouring barrel can go off in
 * full inside this call before this one shakes, spawns its effect and asks for slow motion.
 */
#include "game/props/ExplosionBarrel.h"

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/GameController.h"
#include "game/props/BreakSound.h"
#include "game/props/PropPieces.h"

namespace Game {

namespace {
constexpr float kBlastSlowMotionScale = 0.3f;
constexpr float kBlastSlowMotionSeconds = 0.7f;
}  // namespace

void ExplosionBarrel::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  OnExplosion(transform().position());
}

void ExplosionBarrel::TakeExplosion(glm::vec3 direction, float /*explosionForce*/,
                                    bool /*isDamaging*/) {
  // The incoming force and direction do not matter: the barrel's own blast uses its own radius and
  // force.
  TakeDamage(kExplosionDamage, direction);
}

void ExplosionBarrel::OnExplosion(glm::vec3 position) {
  if (isExplosion) return;
  // First, so that the blasts of the barrels this one sets off find it spent.
  isExplosion = true;
  engine::Scene& world = scene();
  ExplosionBuzz();
  BreakSound::PlayOn(*this);
  Blast(world, position, _explosionRadius, _explosionForce, _layerMask, true);
  ExplosionShake();
  SpawnEffect(world, _explosionEff, position + _positionOffsetEff, nullptr, kEffectSeconds);
  if (GameController* game = BaseCore::Controllers::Game.Get())
    game->Slowmotion(kBlastSlowMotionScale, kBlastSlowMotionSeconds, true, 0.0f);
  // The barrel exists throughout its own blast and may be found by it; it is destroyed only after
  // its last field has been read.
  world.Destroy(gameObject());
}

}  // namespace Game

namespace Game {

void ExplosionBarrel::Reflect(::engine::TypeBuilder<ExplosionBarrel>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_explosionEff", &ExplosionBarrel::_explosionEff)
      .Field("_positionOffsetEff", &ExplosionBarrel::_positionOffsetEff)
      .Field("_explosionRadius", &ExplosionBarrel::_explosionRadius)
      .Field("_explosionForce", &ExplosionBarrel::_explosionForce)
      .Field("_layerMask", &ExplosionBarrel::_layerMask);
}

}  // namespace Game
