/*
 * Breaks the fridge on its first hit, whatever the damage or direction, and raises
 * OnDestroyMachine after FallApart has returned.
 */
#include "game/props/FridgeDestroy.h"

#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"
#include "game/props/FallingApart.h"

namespace Game {

void FridgeDestroy::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isDestroy) return;
  // Set before the sound, the pieces and the event, so a hit arriving from inside one of them
  // returns at once.
  _isDestroy = true;
  BreakSound::PlayOn(*this);
  FallApart(*this, _collider, _pieces);
  OnDestroyMachine.Invoke();
}

void FridgeDestroy::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_pieces", _pieces.size()}});
}

}  // namespace Game

namespace Game {

void FridgeDestroy::Reflect(::engine::TypeBuilder<FridgeDestroy>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_collider", &FridgeDestroy::_collider)
      .Field("_pieces", &FridgeDestroy::_pieces)
      .Field("OnDestroyMachine", &FridgeDestroy::OnDestroyMachine)
      .Check(&FridgeDestroy::CheckPieces);
}

}  // namespace Game
