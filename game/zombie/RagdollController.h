#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/zombie/BoneLinks.h"

namespace Game::Zombie {

class Enemy;
class EnemyPart;
class Limb;

// The zombie's dismemberable body: its limbs and the parts they own.
class RagdollController : public engine::Component {
  ENGINE_TYPE(RagdollController);

  BoneLinks bones;
  RigidbodyLinks rigidbodyLinks;

  const std::vector<engine::Ref<Limb>>& Limbs() const { return limbs; }
  // Every prepared part, in the order it was prepared.
  const std::vector<engine::Ref<EnemyPart>>& EnemyParts() const { return _enemyParts; }

  // Prepares every part and gives it to its limb; the zombie's skin must be set first.
  void Initiation();
  void CheckListLimbs();
  void ApplyColorDeath();

 private:
  engine::Ref<Enemy> _owner;
  std::vector<engine::Ref<Limb>> limbs;
  std::vector<engine::Ref<EnemyPart>> _enemyParts;
};
ENGINE_REGISTER(RagdollController)

}  // namespace Game::Zombie
