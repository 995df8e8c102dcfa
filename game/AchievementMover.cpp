/*
 * Carries an object along a spline, one step per frame, while _isMoving is set. The routine begun
 * by StartMove switches that flag on briefly, off for the delay and then on again, and Update does
 * the moving in between. Speed builds up only while the flag is set, so the pause does not use up
 * the acceleration.
 */
#include "game/AchievementMover.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "game/SplineWalking.h"

namespace Game {

void AchievementMover::StartMove(float delay) {
  StartRoutine(MoveAfter(delay));
}

engine::Routine AchievementMover::MoveAfter(float delay) {
  _isMoving = true;
  co_await engine::WaitSeconds(kPlaceDuration);
  _isMoving = false;
  co_await engine::WaitSeconds(delay);
  _isMoving = true;
}

void AchievementMover::Update() {
  const float deltaTime = clock().deltaTime();
  // Gains _maxSpeed per second: from 5 to 300 takes just under one second, and the clamp holds it
  // there.
  if (_isMoving) _speed = std::clamp(_speed + _maxSpeed * deltaTime, 0.0f, _maxSpeed);
  Execute(deltaTime);
}

void AchievementMover::Execute(float deltaTime) {
  if (!_isMoving || !_spline) return;
  const engine::BezierSpline& path = *_spline;
  const float distance = isGoingForward ? _speed * deltaTime : -_speed * deltaTime;
  engine::Transform& body = transform();
  // The step comes before the turn and the end test, which both take m_normalizedT.
  body.SetPosition(path.MoveAlongSpline(m_normalizedT, distance, kMoveAccuracy));

  const bool forward = MovingForward();
  SplineWalking::TurnAlong(body, path, m_normalizedT, forward, lookAt, rotationLerpModifier,
                           deltaTime);
  HandlePathEnds(forward);
}

void AchievementMover::HandlePathEnds(bool forward) {
  // The event fires only in a frame where ReachEnd returns true.
  if (SplineWalking::ReachEnd(
          {m_normalizedT, isGoingForward, onPathCompletedCalledAt1, onPathCompletedCalledAt0},
          _travelMode, forward))
    onPathCompleted.Invoke();
}

}  // namespace Game

namespace Game {

// _isMoving and the two path-end flags are left out, being run-time state.
void AchievementMover::Reflect(::engine::TypeBuilder<AchievementMover>& type) {
  type.Field("_spline", &AchievementMover::_spline)
      .Field("_travelMode", &AchievementMover::_travelMode)
      .Field("_maxSpeed", &AchievementMover::_maxSpeed)
      .Field("_speed", &AchievementMover::_speed)
      .Field("m_normalizedT", &AchievementMover::m_normalizedT)
      .Field("rotationLerpModifier", &AchievementMover::rotationLerpModifier)
      .Field("lookAt", &AchievementMover::lookAt)
      .Field("isGoingForward", &AchievementMover::isGoingForward)
      .Field("onPathCompleted", &AchievementMover::onPathCompleted);
}

}  // namespace Game
