#pragma once

#include <vector>

#include "engine/core/bound_event.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/IDamageable.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A washing machine: on the first hit, or when caught in an explosion, it falls apart into its
// pieces.
class WashingMachineDestroy : public ObjectGettingDamage, public IDamageable {
  ENGINE_TYPE(WashingMachineDestroy);

  engine::BoundEvent OnDestroyMachine;

  void TakeDamage(float damage, glm::vec3 direction) override;
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;

  bool IsDestroy() const { return _isDestroy; }

 private:
  void CheckPieces(engine::LoadContext& context) const;
  engine::Ref<engine::Collider> _collider;
  std::vector<engine::Ref<engine::Transform>> _pieces;
  bool _isDestroy = false;
};
ENGINE_REGISTER(WashingMachineDestroy)

}  // namespace Game
