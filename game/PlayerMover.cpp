/*
 * Moves the body along the spline once per frame while walking is switched on. Update settles the
 * speed first and takes the step second, so a new top speed counts in the same frame. The path
 * parameter and the speed carry the walk from frame to frame; stopping clears the speed but not
 * the parameter, so a later start goes on from the same place. Starting and stopping also raise an
 * event and set the player's state.
 */
#include "game/PlayerMover.h"

#include <algorithm>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "game/Player.h"
#include "game/SplineWalking.h"

namespace Game {

namespace {

// The walker's refinement steps when turning a distance into a step along the curve.
constexpr int kMoveAccuracy = 3;

void SetPlayerState(BaseCore::StatePlayerType state) {
  if (Player* player = BaseCore::Controllers::Player.Get()) player->SwitchState(state);
}

}  // namespace

void PlayerMover::Reflect(engine::TypeBuilder<PlayerMover>& type) {
  type.Field("_player", &PlayerMover::_player)
      .Field("_pushingTrigger", &PlayerMover::_pushingTrigger)
      .Field("_acceleration", &PlayerMover::_acceleration)
      .Field("travelMode", &PlayerMover::travelMode)
      .Field("rotationLerpModifier", &PlayerMover::rotationLerpModifier)
      .Field("lookAt", &PlayerMover::lookAt)
      .Field("isGoingForward", &PlayerMover::isGoingForward)
      .Field("onPathCompleted", &PlayerMover::onPathCompleted)
      .Operation("StartMoving", &PlayerMover::StartMoving)
      .Operation("ContinueMoving", &PlayerMover::ContinueMoving)
      .Operation("StopMoving", &PlayerMover::StopMoving);
}

void PlayerMover::SetIsMoving(bool moving) {
  _isMoving = moving;
  if (engine::GameObject* trigger = _pushingTrigger.Get()) trigger->SetActive(moving);
}

void PlayerMover::StartMoving() {
  SetIsMoving(true);
  BaseCore::Events::PlayerStartedMoving();
  // Written after the event, so a state that a listener sets during it is overwritten by Walk.
  SetPlayerState(BaseCore::StatePlayerType::Walk);
}

void PlayerMover::ContinueMoving() {
  StartMoving();
}

void PlayerMover::StopMoving() {
  SetIsMoving(false);
  _currentSpeed = 0.0f;
  BaseCore::Events::PlayerStopped();
  SetPlayerState(BaseCore::StatePlayerType::Idle);
}

glm::quat PlayerMover::GetTargetRotation() const {
  // Needs a spline in place; the caller has to make sure of that.
  const engine::BezierPath::Segment segment = spline->GetSegmentAt(m_normalizedT);
  return engine::LookRotation(segment.GetTangent(), segment.GetNormal());
}

void PlayerMover::Update() {
  const float deltaTime = clock().deltaTime();
  RecalculateSpeed(deltaTime);
  Execute(deltaTime);
}

void PlayerMover::RecalculateSpeed(float deltaTime) {
  if (!_isMoving) return;
  const Player& player = *_player;
  const float maxSpeed = player.MaxSpeed();
  // Leaving the start and a kicked door the player gathers speed; elsewhere it runs at once.
  if (player.IsStartCheckPoint() || player.IsDestructibleDoorCheckPoint()) {
    // With the default acceleration of 3 and a top speed of 4, a standing player needs about 1.3
    // seconds to reach full speed.
    if (_currentSpeed < maxSpeed)
      _currentSpeed += _acceleration * deltaTime;
    else if (_currentSpeed > maxSpeed)
      _currentSpeed -= _acceleration * deltaTime;
  } else {
    _currentSpeed = maxSpeed;
  }
  // A top speed of exactly zero ends the walk here, and Execute then sees the cleared flag and
  // takes no step.
  if (maxSpeed == 0.0f) StopMoving();
  // Cuts the overshoot of the last ramp step. The inner max keeps the upper bound from falling
  // below the lower one, which std::clamp requires.
  _currentSpeed = std::clamp(_currentSpeed, 0.0f, std::max(maxSpeed, 0.0f));
}

void PlayerMover::Execute(float deltaTime) {
  // The path goes with its level; until the next level hands over its own there is nothing to walk.
  if (!_isMoving || !spline) return;
  const engine::BezierSpline& path = *spline;
  const float distance = isGoingForward ? _currentSpeed * deltaTime : -_currentSpeed * deltaTime;
  engine::Transform& body = transform();
  // The progress event, the turn and the end check below read the path parameter, so they have to
  // follow the move.
  body.SetPosition(path.MoveAlongSpline(m_normalizedT, distance, kMoveAccuracy));
  BaseCore::Events::UpdateProgress(m_normalizedT);

  const bool forward = MovingForward();
  SplineWalking::TurnAlong(body, path, m_normalizedT, forward, lookAt, rotationLerpModifier,
                           deltaTime);
  HandlePathEnds(forward);
}

void PlayerMover::HandlePathEnds(bool forward) {
  if (SplineWalking::ReachEnd(
          {m_normalizedT, isGoingForward, onPathCompletedCalledAt1, onPathCompletedCalledAt0},
          travelMode, forward))
    onPathCompleted.Invoke();
}

}  // namespace Game
