#include "game/props/FridgeDestroy.h"

#include "game/props/FallingApart.h"

namespace Game {

void FridgeDestroy::TakeDamage(float /*damage*/, glm::vec3 /*direction*/) {
  if (_isDestroy) return;
  _isDestroy = true;
  FallApart(*this, _collider, _pieces);
  OnDestroyMachine.Invoke();
}

}  // namespace Game
