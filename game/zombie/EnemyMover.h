#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/character_controller.h"
#include "engine/routine/routine.h"

namespace Game::Zombie {

class CheckingGround;
class Enemy;

// Walks the zombie's root over the ground toward its target: the waypoints of its starting
// path first, if it has one, then the player. The zombie says when; the mover says how.
class EnemyMover : public engine::Component {
  ENGINE_TYPE(EnemyMover);

  // Movement suspended while the zombie flinches or lies on the ground.
  bool IsFalling = false;
  engine::BoundEvent OnMovingIsCompleted;

  bool IsMove() const { return _isMove; }
  void SetMove(bool move) { _isMove = move; }
  bool IsMovingPath() const { return _isMovingPath; }
  bool IsGround() const;
  float Speed() const { return _speed; }
  engine::Transform* Target() const { return _target.Get(); }
  engine::Transform* Root() const { return _rootZombie.Get(); }
  glm::vec3 Direction() const { return _direction; }

  void SetMoveOnPath(const std::vector<engine::Ref<engine::Transform>>& path, float startDelay);
  void SetTarget(engine::Transform* target) { _target = target; }
  void MoveInitialization();
  void StopMove() { _isMove = false; }
  void ContinueMove() { _isMove = true; }
  void FallingWithDropping() { IsFalling = true; }
  void SetPosition(glm::vec3 position);
  // The root at `position`, then let down onto the ground beneath it: where a fallen zombie gets
  // up, with its feet on the floor however high its body lay.
  void StandAt(glm::vec3 position);

 protected:
  void Update() override;

 private:
  void StartMoving();
  engine::Routine StartMovingLater(float delay);
  // The index of the waypoint taken as target, or -1 when the path is done.
  int NextPoint();

  engine::Ref<Enemy> _owner;
  engine::Ref<engine::Transform> _rootZombie;
  engine::Ref<engine::CharacterController> _characterController;
  engine::Ref<CheckingGround> _checkingGround;
  float _speedWalk = 0.3f;
  float _speedRun = 0.7f;
  float _speedRotation = 3.0f;
  float _gravity = 20.0f;
  float _speed = 0.0f;
  engine::Ref<engine::Transform> _target;
  bool _isMove = false;
  glm::vec3 _direction{0.0f};
  bool _isMovingPath = false;
  std::vector<engine::Ref<engine::Transform>> _path;
  int _point = 0;
  float _startDelay = 0.0f;
  engine::RoutineHandle _delayedStart;
};
ENGINE_REGISTER(EnemyMover)

}  // namespace Game::Zombie
