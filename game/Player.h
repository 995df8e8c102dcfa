#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "game/AnimationController.h"
#include "game/MeleeCombatController.h"
#include "game/PlayerMover.h"
#include "game/ShootingController.h"

namespace Game::Zombie {
class Enemy;
}

namespace Game {

class CheckPoint;
class CheckPointEnemy;
class CheckPointDestructibleDoor;

// The player character, one per scene and reused by every level. It walks each level's path
// through its walker, decides at every checkpoint whether to stop and for how long, and owns
// the player's health.
class Player : public engine::Component {
  ENGINE_TYPE(Player);

  // The player's body node; enemies read its position.
  engine::Ref<engine::Transform> Transform;
  BaseCore::StatePlayerType State = BaseCore::StatePlayerType::Idle;
  bool IsBanShooting = true;
  bool IsBlockRotations = true;

  // Takes the new level's path and checkpoints and puts the body on the first checkpoint.
  void Initiation(engine::Ref<engine::BezierSpline> spline,
                  const std::vector<engine::Ref<CheckPoint>>& checkPoints);
  // A standing, full-health player at the start of the path.
  void ResetState();
  // One enemy attack.
  void TakeDamage();
  bool CanShoot() const;
  void RemoveRotationBlock() { IsBlockRotations = false; }
  void StartMoving();
  void SwitchState(BaseCore::StatePlayerType state) { State = state; }

  float MaxSpeed() const { return IsStartCheckPoint() ? _speedStart : _speedRun; }
  bool IsStartCheckPoint() const;
  bool IsDestructibleDoorCheckPoint() const;
  float ProgressFloat() const;
  int ProgressInt() const;
  int HpFull() const { return _hpFull; }
  int Hp() const { return _hp; }
  CheckPoint* CurrentCheckPoint() const { return _currentCheckPoint.Get(); }
  PlayerMover* Mover() const { return _playerMover.Get(); }

  // The nearest living enemy, else the nearest dying one still tracked; none beyond 9999 units.
  Zombie::Enemy* GetNearestEnemy(const std::vector<engine::Ref<Zombie::Enemy>>& enemies) const;

  void OnTriggerEnter(engine::Collider& other) override;

  void GameStarted();
  void FirstShot();
  void EnemyDead(Zombie::Enemy& enemy);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Die();
  void Turn();
  void StopEnemyWait();
  engine::Routine StandWhileThereAreEnemies(engine::Ref<CheckPointEnemy> pointEnemy, float delay);
  engine::Routine StopLookingAtEnemyLater();
  engine::Routine StartPoint();
  engine::Routine DestructibleDoor(engine::Ref<CheckPointDestructibleDoor> doorPoint);

  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<AnimationController> _animationController;
  engine::Ref<PlayerMover> _playerMover;
  engine::Ref<ShootingController> _shootingController;
  engine::Ref<MeleeCombatController> _meleeCombatController;
  int _hpFull = 10;
  float _speedStart = 4.0f;
  float _speedRun = 8.0f;
  float _speedRotation = 5.0f;

  std::vector<engine::Ref<CheckPoint>> _checkPoints;
  engine::Ref<CheckPoint> _currentCheckPoint;
  engine::Ref<CheckPoint> _lastCheckPointEnemy;
  int _hp = 10;
  bool _isLookAtEnemy = false;
  engine::Ref<engine::Transform> _pointViewDirection;
  bool _subscribed = false;

  engine::RoutineHandle _enemyWait;
  engine::RoutineHandle _lookAtEnemyTimeout;
  engine::RoutineHandle _startWait;
  engine::RoutineHandle _doorWait;
};
ENGINE_REGISTER(Player)

}  // namespace Game
