#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "game/DamageFromMelee.h"

namespace Game::Zombie {

class Enemy;
class EnemyPart;

// One bone of the zombie's ragdoll. It counts hits on its parts, tears the ones that took
// enough, and tells the zombie when it has nothing left to be hit.
class Limb : public engine::Component {
  ENGINE_TYPE(Limb);

  BaseCore::LimbType Type = BaseCore::LimbType::Hips;
  engine::Ref<engine::Rigidbody> Rigidbody;
  engine::Ref<engine::Collider> Collider;
  engine::Ref<engine::Joint> Joint;

  Enemy* Owner() const { return _owner.Get(); }
  bool IsAlive() const { return _isAlive; }
  // Where the bone's body is; the limb's own position when it has none.
  glm::vec3 Position() const;
  Limb* Child() const { return _child.Get(); }
  const std::vector<engine::Ref<EnemyPart>>& PartsTakingDamage() const {
    return _partsTakingDamage;
  }
  const std::vector<engine::Ref<EnemyPart>>& PartsFull() const { return _partsFull; }

  void Initiation(Enemy& owner);
  void AddPart(EnemyPart& part);
  void RemovePart(EnemyPart& part);
  // A shot (no melee data) or a blade blow; `part` is the part the shot hit, if known.
  void TakeDamage(float damage, glm::vec3 direction, const DamageFromMelee* damageFromMelee,
                  EnemyPart* part);
  void TakeDamageFromAnObject(int count);
  void TearOffLimb(bool isAttach);

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // The support part came off: the limb's living parts, and its living chain outward, go
  // with it.
  void CarriedAwayBy(EnemyPart& support);
  // The red cap left at the stump draws with the body's merged meshes.
  void MergeStump(engine::GameObject* stump);
  void AttachLimb(engine::Transform& piece);
  void DropDeadParts();
  bool CheckLimbDie(bool isAttach);
  // The torn limb's bones stop following the animation; past the trunk its body, which nothing
  // shows any more, is cut from the rest so it neither hangs on it nor falls on for ever.
  void LeaveTheBody();
  engine::Routine SetDieMassLater();
  engine::Routine ClearObjectDamageLater();

  BaseCore::AchievementType _achievementType = BaseCore::AchievementType::Not;
  float _forcePush = 0.0f;
  float _dieMass = 1.0f;
  engine::Ref<engine::GameObject> _psBlood;
  std::vector<engine::Ref<engine::GameObject>> _turnOffEffectAtDeath;
  engine::Ref<Limb> _child;
  std::vector<engine::Ref<EnemyPart>> _partsTakingDamage;
  std::vector<engine::Ref<EnemyPart>> _partsFull;
  engine::Ref<Enemy> _owner;
  bool _isAlive = false;
};
ENGINE_REGISTER(Limb)

}  // namespace Game::Zombie
