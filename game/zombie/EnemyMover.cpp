/*
 * Moves the zombie's root toward one target at a time, turning it, stepping it and pulling it down
 * each frame. A starting path is set first with SetMoveOnPath; MoveInitialization then starts the
 * walk, at once or after the path's delay. Update takes the waypoints in turn, and after the last
 * one switches to the player and raises OnMovingIsCompleted. Two separate switches pause it: the
 * move flag and IsFalling.
 */
#include "game/zombie/EnemyMover.h"

#include <glm/geometric.hpp>

#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "game/Player.h"
#include "game/zombie/CheckingGround.h"
#include "game/zombie/Enemy.h"
#include "helpers/EaseFraction.h"
#include "helpers/TransformExtensions.h"

namespace Game::Zombie {

void EnemyMover::Reflect(engine::TypeBuilder<EnemyMover>& type) {
  type.Field("_owner", &EnemyMover::_owner)
      .Field("_rootZombie", &EnemyMover::_rootZombie)
      .Field("_characterController", &EnemyMover::_characterController)
      .Field("_checkingGround", &EnemyMover::_checkingGround)
      .Field("_speedWalk", &EnemyMover::_speedWalk)
      .Field("_speedRun", &EnemyMover::_speedRun)
      .Field("_speedRotation", &EnemyMover::_speedRotation)
      .Field("_gravity", &EnemyMover::_gravity)
      .Field("OnMovingIsCompleted", &EnemyMover::OnMovingIsCompleted)
      .Operation("StopMove", &EnemyMover::StopMove)
      .Operation("ContinueMove", &EnemyMover::ContinueMove)
      .Operation("FallingWithDropping", &EnemyMover::FallingWithDropping);
}

using BaseCore::BehaviorType;
using EngineHelpers::TransformExtensions;

namespace {

constexpr float kReachedWaypoint = 0.1f;
constexpr float kNoDirection = 1e-5f;
// How far below a lying body the ground is looked for.
constexpr float kStandDrop = 2.0f;

engine::Transform* PlayerTransform() {
  Player* player = BaseCore::Controllers::Player.Get();
  return player ? player->Transform.Get() : nullptr;
}

}  // namespace

bool EnemyMover::IsGround() const {
  return _characterController && _characterController->isGrounded();
}

void EnemyMover::SetMoveOnPath(const std::vector<engine::Ref<engine::Transform>>& path,
                               float startDelay) {
  _path = path;
  _startDelay = startDelay;
  _point = 0;
  NextPoint();
  _isMovingPath = true;
}

// The delay applies only while a path is set, so SetMoveOnPath has to come first. Calling this
// again cancels a delayed start that is still pending.
void EnemyMover::MoveInitialization() {
  _delayedStart.Stop();
  if (_isMovingPath && _startDelay != 0.0f) {
    _delayedStart = StartRoutine(StartMovingLater(_startDelay));
    return;
  }
  StartMoving();
}

engine::Routine EnemyMover::StartMovingLater(float delay) {
  co_await engine::WaitSeconds(delay);
  StartMoving();
}

// The speed is chosen here from the owner's behavior; a later change of behavior doesn't alter it
// until movement is started again.
void EnemyMover::StartMoving() {
  _isMove = true;
  const BehaviorType behavior = _owner ? _owner->Behavior() : BehaviorType::Walk;
  const bool runs = behavior == BehaviorType::Run || behavior == BehaviorType::ShotToRun ||
                    behavior == BehaviorType::HitToRun;
  _speed = runs ? _speedRun : _speedWalk;
}

// With two waypoints the calls return 0, 1 and then -1. At -1 the old target is left in place, and
// the caller must choose the next one.
int EnemyMover::NextPoint() {
  if (_point >= static_cast<int>(_path.size())) return -1;
  _target = _path[_point];
  return _point++;
}

void EnemyMover::SetPosition(glm::vec3 position) {
  if (_rootZombie) _rootZombie->SetPosition(position);
}

void EnemyMover::StandAt(glm::vec3 position) {
  SetPosition(position);
  if (_characterController) _characterController->Move(glm::vec3(0.0f, -kStandDrop, 0.0f));
}

void EnemyMover::Update() {
  engine::Transform* root = _rootZombie.Get();
  engine::Transform* target = _target.Get();
  if (IsFalling || !_isMove || !target || !root) return;
  if (!_owner || !_owner->IsAlive()) return;
  const float deltaTime = clock().deltaTime();
  TransformExtensions::LookAtXZ(*root, target->position(),
                                EngineHelpers::EaseFraction(_speedRotation, deltaTime),
                                TransformExtensions::RotateType::Slerp);
  glm::vec3 toward = target->position() - root->position();
  // Standing on the target gives no direction, and normalizing a zero vector would spread NaN into
  // the position.
  toward = glm::length(toward) > kNoDirection ? glm::normalize(toward) : glm::vec3(0.0f);
  glm::vec3 step = toward * _speed * deltaTime;
  // The fall is a fixed speed and doesn't accelerate. At the default values a 0.02 second frame
  // walks 0.006 forward and drops 0.4, which keeps the root on the ground.
  step.y -= _gravity * deltaTime;
  if (_characterController) {
    _characterController->Move(step);
  } else {
    root->SetPosition(root->position() + step);
  }
  _direction = step;

  if (!_isMovingPath) return;
  // Height is left out, so a waypoint placed above or below the root can still be reached.
  const glm::vec2 left(target->position().x - root->position().x,
                       target->position().z - root->position().z);
  if (glm::length(left) > kReachedWaypoint) return;
  if (NextPoint() >= 0) return;
  _isMovingPath = false;
  _target = PlayerTransform();
  OnMovingIsCompleted.Invoke();
}

}  // namespace Game::Zombie
