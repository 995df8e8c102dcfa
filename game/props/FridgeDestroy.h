#pragma once

#include <vector>

#include "engine/core/bound_event.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A fridge: on the first hit it falls apart into its door, shelves and body. Explosions do not
// reach it.
class FridgeDestroy : public ObjectGettingDamage {
  ENGINE_TYPE(FridgeDestroy);

  engine::BoundEvent OnDestroyMachine;

  void TakeDamage(float damage, glm::vec3 direction) override;

  bool IsDestroy() const { return _isDestroy; }

 private:
  void CheckPieces(engine::LoadContext& context) const;
  engine::Ref<engine::Collider> _collider;
  std::vector<engine::Ref<engine::Transform>> _pieces;
  bool _isDestroy = false;
};
ENGINE_REGISTER(FridgeDestroy)

}  // namespace Game
