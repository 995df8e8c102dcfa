/*
 * Breaks the washing machine once, by a hit or an explosion, and raises OnDestroyMachine after
 * FallApart has returned.
 */
#include "game/props/WashingMachineDestroy.h"

#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"
#include "game/props/FallingApart.h"

namespace Game {

void WashingMachineDestroy::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isDestroy) return;
  // Set before anything else happens, so the sound, the falling pieces and the event cannot lead
  // to a second break.
  _isDestroy = true;
  BreakSound::PlayOn(*this);
  FallApart(*this, _collider, _pieces);
  OnDestroyMachine.Invoke();
}

void WashingMachineDestroy::TakeExplosion(glm::vec3 direction, float /*explosionForce*/,
                                          bool /*isDamaging*/) {
  // Goes through TakeDamage to share its one-time check; the force and the damaging flag play no
  // part, so a blast not meant to damage breaks the machine too.
  TakeDamage(kExplosionDamage, direction);
}

void WashingMachineDestroy::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_pieces", _pieces.size()}});
}

}  // namespace Game

namespace Game {

void WashingMachineDestroy::Reflect(::engine::TypeBuilder<WashingMachineDestroy>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_collider", &WashingMachineDestroy::_collider)
      .Field("_pieces", &WashingMachineDestroy::_pieces)
      .Field("OnDestroyMachine", &WashingMachineDestroy::OnDestroyMachine)
      .Check(&WashingMachineDestroy::CheckPieces);
}

}  // namespace Game
