#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "core/DistanceParameters.h"
#include "core/Enums.h"
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/marionette.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/routine/routine.h"
#include "game/DamageFromMelee.h"
#include "game/IDamageable.h"
#include "game/zombie/MarionetteSetting.h"
#include "game/zombie/MeleeData.h"
#include "game/zombie/StateEnemyType.h"

namespace Game {

class Bomb;
class CheckPointWeapons;
class Player;
class PointMoney;
}  // namespace Game

namespace Game::Zombie {

class AccessoriesController;
class AnimationControllerEnemy;
class EmotionController;
class EnemyMover;
class EnemyPart;
class Gut;
class Limb;
class RagdollController;
class StartingPathEnemy;

// The zombie. It owns its hit points, state and behaviour; decides when it flinches, falls,
// stands up, attacks and dies; and sets its active ragdoll for each of these.
class Enemy : public engine::Component, public IDamageable {
  ENGINE_TYPE(Enemy);

  // The zombie's root; attack distance and the player's search measure from it.
  engine::Ref<engine::Transform> Transform;
  engine::Ref<RagdollController> Ragdoll;
  engine::Ref<engine::Marionette> Marionette;
  // The hips of the ragdoll, taken from the hips body at creation.
  engine::Ref<engine::Transform> Hips;
  engine::BoundEvent OnStartedMoving;
  float distanceAttack = 3.0f;
  // True while a prop or a wall is tearing parts of this zombie.
  bool IsTakeDamageFromAnObject = false;

  bool IsAlive() const { return _isAlive; }
  bool CanBeTracked() const { return _canBeTracked; }
  bool IsBoss() const { return _isBoss; }
  bool IsDie() const { return _isDie; }
  bool IsFromMelee() const { return _isFromMelee; }
  bool IsTakeDamageFromWalls() const { return _isTakeDamageFromWalls; }
  bool IsStartingPath() const;
  BaseCore::BehaviorType Behavior() const { return _behavior; }
  StateEnemyType State() const { return _state; }
  float Hp() const { return _hp; }
  float FullHp() const { return _fullHP; }
  BaseCore::EnemySkinType SkinType() const { return _skinType; }
  const std::vector<engine::Ref<engine::Mesh>>& SkinMeshs() const { return _skinMeshs; }
  const std::vector<BaseCore::LimbType>& DestroyedLimbs() const { return _destroyedLimbs; }
  bool IsAttacking() const { return _isAttack; }
  bool IsActive() const { return _isActive; }
  bool IsFallingFromRoof() const { return _isFallingFromRoof; }
  AnimationControllerEnemy* AnimationController() const { return _animationController.Get(); }
  AccessoriesController* Accessories() const { return _accessoriesController.Get(); }
  EnemyMover* Mover() const { return _mover.Get(); }

  void ToSleep();
  void Awaken();
  void ActivateBehavior(Player& player);
  void FirstShot();
  void Kill();
  // The blow of the attack clip: one point of damage to the player while attacking.
  void Attack();
  void BeginMovement();
  void SetSkin(BaseCore::EnemySkinType type);

  // Shot damage through a limb; the limb has already torn its parts.
  void TakeDamage(Limb& limb, float damage, glm::vec3 direction);
  void TakeDamageFromMelee(Limb& limb, float damage, const DamageFromMelee& damageFromMelee);
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override;
  void TakeBombDamage();
  void TakeDieDamage();
  void BodyLimbWasDestroyed(BaseCore::LimbType type, bool isAttach);
  void CheckAchievement(BaseCore::AchievementType achievementType);

  // Sets the active ragdoll to `setting`; smoothly over `duration` seconds or at once. The
  // callback runs when the change is complete. A melee zombie's ragdoll is never changed.
  void ApplyMarionetteSetting(const MarionetteSetting& setting, bool isSmooth, float duration,
                              std::function<void()> callback = {});

  const BaseCore::DistanceParameters& GetDistanceParametersByDistance(float distance) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // The floating number of a hit on `limb`, when the scene has a damage-number controller.
  void ShowDamageNumber(const Limb& limb, float damage);
  void Initiation();
  void Hit(Limb& limb, glm::vec3 direction);
  void FallingWithDropping(Limb* limb, glm::vec3 direction,
                           const BaseCore::DistanceParameters* parameters);
  void Die(bool isSmooth);
  // A damaging blast's chance of tearing off each skin part of the zombie it has just killed;
  // one it found dead already loses nothing more.
  void TearSkinInBlast(bool wasAlive);
  // Lost already, or its carrying part has come off and takes it away.
  bool IsComingOff(BaseCore::LimbType type) const;
  void HeadExploded();
  void WakeFace();
  void PlayAnimation(BaseCore::AnimationType type);
  bool IsCrawling() const;
  engine::Routine FallFromRoof();
  engine::Routine ResetAfter(float delay);
  engine::Routine StandUp();
  engine::Routine RecoverFromMeleeHit();
  engine::Routine DieAfterMeleeBlow();
  engine::Routine StopTrackingLater();

  engine::Ref<AnimationControllerEnemy> _animationController;
  engine::Ref<AccessoriesController> _accessoriesController;
  engine::Ref<EmotionController> _emotionController;
  engine::Ref<EnemyMover> _mover;
  engine::Ref<engine::Rigidbody> _rigidbodyChest;
  engine::Ref<engine::Rigidbody> _rigidbodyHips;
  engine::Ref<engine::GameObject> _soulDeathEffect;
  engine::Ref<engine::FixedJoint> _jointHanging;
  std::vector<engine::Ref<engine::Rigidbody>> _rbExplosionDamage;
  std::vector<engine::Ref<Gut>> _guts;
  engine::Ref<EnemyPart> _hipsSupportPart;
  engine::Ref<engine::GameObject> _vfxHeadExploded;
  engine::Ref<Bomb> _bomb;
  MeleeData _meleeData;
  engine::Ref<PointMoney> _pointMoney;
  engine::Ref<CheckPointWeapons> _pointWeapons;
  engine::Ref<StartingPathEnemy> _startingPath;

  bool _isFromMelee = false;
  bool _isBoss = false;
  bool _isWeaponDropsOut = false;
  BaseCore::EnemySkinType _skin = BaseCore::EnemySkinType::Default;
  BaseCore::BehaviorType _behavior = BaseCore::BehaviorType::Walk;
  float _durationFallFromRoof = 0.7f;
  float _hp = 20.0f;
  bool _canFall = true;
  bool _isTakeDamageFromWalls = true;
  bool _isHeBomb = false;
  float _timeStandUp = 2.0f;
  MarionetteSetting _defaultMarionetteSetting;
  MarionetteSetting _deadMarionetteSetting;
  MarionetteSetting _hitMarionetteSetting;

  float _fullHP = 0.0f;
  float _forcePush = 0.0f;
  float _dropTop = 0.0f;
  std::vector<engine::Ref<engine::Mesh>> _skinMeshs;
  BaseCore::EnemySkinType _skinType = BaseCore::EnemySkinType::Default;
  StateEnemyType _state = StateEnemyType::Default;
  bool _isAlive = true;
  bool _canBeTracked = true;
  bool _isDie = false;
  bool _isAttack = false;
  bool _isActive = false;
  bool _isFallingFromRoof = false;
  bool _isDamageTakenFromMeleeWeapons = false;
  bool _initiated = false;
  BaseCore::AnimationType _animation = BaseCore::AnimationType::Walk;
  std::vector<BaseCore::LimbType> _destroyedLimbs;
  std::vector<BaseCore::AchievementType> _achievements;
  engine::RoutineHandle _reset;
  engine::RoutineHandle _standUp;
};
ENGINE_REGISTER(Enemy)

}  // namespace Game::Zombie
