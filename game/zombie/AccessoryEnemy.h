#pragma once

#include <vector>

#include "core/EnemyPackages.h"
#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

// A hat, tool or instrument a zombie may wear; hits on the listed limbs knock it off.
class AccessoryEnemy : public engine::Component {
  ENGINE_TYPE(AccessoryEnemy);

  BaseCore::AccessoriesType Type = BaseCore::AccessoriesType::ChineseHat;

  bool IsKnockedOff() const { return _isCreatePhysics; }
  bool TakesDamageFrom(BaseCore::LimbType limb) const;
  // Worn: colliders off, object shown.
  void PutOn();
  // Falls away under physics into the level; nothing when it fell before.
  void KnockOff();

 private:
  void SetColliders(bool enabled);

  std::vector<BaseCore::LimbType> _takeDamageFrom;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  engine::Ref<engine::Rigidbody> _rigidbody;
  bool _isCreatePhysics = false;
};
ENGINE_REGISTER(AccessoryEnemy)

}  // namespace Game::Zombie
