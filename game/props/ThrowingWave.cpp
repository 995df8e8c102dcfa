/*
 * Sets off a shock wave once per component, in two stages. CreateExplosion gives the immediate
 * feedback of vibration, sound, shake, effect and slow motion, and BlowAfterDelay applies the
 * blast itself after _delayExplosion seconds.
 */
#include "game/props/ThrowingWave.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "game/GameController.h"
#include "game/props/BreakSound.h"
#include "game/props/PropPieces.h"

namespace Game {

namespace {
constexpr float kWaveSlowMotionScale = 0.3f;
constexpr float kWaveSlowMotionSeconds = 1.9f;
}  // namespace

void ThrowingWave::CreateExplosion(glm::vec3 explosionPosition) {
  if (isExplosion) return;
  // Never cleared in this code, so later calls do nothing, even after the blast is over.
  isExplosion = true;
  ExplosionBuzz();
  BreakSound::PlayOn(*this);
  ExplosionShake();
  SpawnEffect(scene(), _waveEffect, explosionPosition, BaseCore::App::Runtime(), kEffectSeconds);
  // Without a game controller the slow motion is skipped, but the blast below still goes ahead.
  if (GameController* game = BaseCore::Controllers::Game.Get())
    game->Slowmotion(kWaveSlowMotionScale, kWaveSlowMotionSeconds, true, 0.0f);
  // The position travels by value into the routine, so the blast lands where the wave was started
  // even if its source has moved during the wait.
  StartRoutine(BlowAfterDelay(explosionPosition));
}

engine::Routine ThrowingWave::BlowAfterDelay(glm::vec3 position) {
  co_await engine::WaitSeconds(_delayExplosion);
  Blast(scene(), position, _explosionRadius, _explosionForce, _layerMask, _isDamaging);
}

}  // namespace Game

namespace Game {

void ThrowingWave::Reflect(::engine::TypeBuilder<ThrowingWave>& type) {
  type.Field("_waveEffect", &ThrowingWave::_waveEffect)
      .Field("_isDamaging", &ThrowingWave::_isDamaging)
      .Field("_explosionRadius", &ThrowingWave::_explosionRadius)
      .Field("_explosionForce", &ThrowingWave::_explosionForce)
      .Field("_delayExplosion", &ThrowingWave::_delayExplosion)
      .Field("_layerMask", &ThrowingWave::_layerMask)
      .Field("_offsetDrawSpherePosition", &ThrowingWave::_offsetDrawSpherePosition);
}

}  // namespace Game
