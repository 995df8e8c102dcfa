#pragma once

#include <cstdint>

#include "engine/core/game_object.h"
#include "game/props/Blast.h"

namespace Game {

// Sits on some zombies: when the zombie dies a shock wave goes out from its hips a moment
// after the effect shows, pushing and knocking down what it reaches, or killing and tearing
// when it is set to damage.
class ThrowingWave : public engine::Component {
  ENGINE_TYPE(ThrowingWave);

  static constexpr float kEffectSeconds = 10.0f;

  bool isExplosion = false;

  void CreateExplosion(glm::vec3 explosionPosition);

 private:
  engine::Routine BlowAfterDelay(glm::vec3 position);

  engine::Ref<engine::GameObject> _waveEffect;
  bool _isDamaging = false;
  float _explosionRadius = 3.5f;
  float _explosionForce = 2.0f;
  float _delayExplosion = 0.2f;
  uint32_t _layerMask = kExplosionLayers;
  glm::vec3 _offsetDrawSpherePosition{0.0f};
};
ENGINE_REGISTER(ThrowingWave)

}  // namespace Game
