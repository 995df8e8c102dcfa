/*
 * Declares a prop that breaks once and stays broken, keeping references to its intact and broken
 * versions and to the pieces to push.
 */
#pragma once

#include <vector>

#include "engine/core/bound_event.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/IDamageable.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A prop that swaps to its broken version on the first hit; the broken pieces scatter.
class DestroyObject : public ObjectGettingDamage, public IDamageable {
  ENGINE_TYPE(DestroyObject);

  // Raised by TakeDamage after the swap and the pushes, so listeners find the prop already broken.
  engine::BoundEvent OnDestroyObject;

  void TakeDamage(float damage, glm::vec3 direction) override;
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;

  bool IsTakeDamage() const { return _isTakeDamage; }

 private:
  void CheckPieces(engine::LoadContext& context) const;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::GameObject> _baseObject;
  engine::Ref<engine::GameObject> _destroyObject;
  std::vector<engine::Ref<engine::Rigidbody>> _rbDestroyPieces;
  float _powerScatter = 10.0f;
  // Least and most lift, as a share of _powerScatter: the defaults give 0 to 10 upward.
  glm::vec2 _forceUp{0.0f, 1.0f};
  bool _isTakeDamage = false;
};
ENGINE_REGISTER(DestroyObject)

}  // namespace Game
