#pragma once

#include "engine/core/component.h"
#include "engine/render/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/core/type_registry.h"

namespace Game {

// Aiming and firing of the current weapon. What the player asks of it so far: the reload state
// before walking on, and the resets at checkpoints and at death. Firing comes with the combat.
class ShootingController : public engine::Component {
  ENGINE_TYPE(ShootingController) {}

  bool IsReload() const { return false; }
  bool NeedReload() const { return false; }
  void ForcedReload() {}
  void ResetReload() {}
  void ResetFirstShot() {}
  void Dead() {}
  void Initiation(engine::ParticleSystem*, engine::AudioSource*) {}
};
ENGINE_REGISTER(ShootingController)

}  // namespace Game
