#include "game/AchievementMover.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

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
  if (_isMoving) _speed = std::clamp(_speed + _maxSpeed * deltaTime, 0.0f, _maxSpeed);
  Execute(deltaTime);
}

void AchievementMover::Execute(float deltaTime) {
  if (!_isMoving || !_spline) return;
  const engine::BezierSpline& path = *_spline;
  const float distance = isGoingForward ? _speed * deltaTime : -_speed * deltaTime;
  engine::Transform& body = transform();
  body.SetPosition(path.MoveAlongSpline(m_normalizedT, distance, kMoveAccuracy));

  const bool forward = MovingForward();
  bool turns = true;
  glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};
  if (lookAt == engine::LookAtMode::Forward) {
    const engine::BezierPath::Segment segment = path.GetSegmentAt(m_normalizedT);
    const glm::vec3 tangent = forward ? segment.GetTangent() : -segment.GetTangent();
    target = engine::LookRotation(tangent, segment.GetNormal());
  } else if (lookAt == engine::LookAtMode::SplineExtraData) {
    target = path.GetExtraDataRotation(m_normalizedT);
  } else {
    turns = false;
  }
  if (turns) {
    const float fraction = std::clamp(rotationLerpModifier * deltaTime, 0.0f, 1.0f);
    glm::quat current = body.rotation();
    if (glm::dot(current, target) < 0.0f) target = -target;
    body.SetRotation(glm::normalize(glm::mix(current, target, fraction)));
  }
  HandlePathEnds(forward);
}

void AchievementMover::HandlePathEnds(bool forward) {
  if (forward) {
    if (m_normalizedT < 1.0f) {
      onPathCompletedCalledAt1 = false;
      return;
    }
    switch (_travelMode) {
      case engine::TravelMode::Once:
        m_normalizedT = 1.0f;
        break;
      case engine::TravelMode::Loop:
        m_normalizedT -= 1.0f;
        break;
      case engine::TravelMode::PingPong:
        m_normalizedT = 2.0f - m_normalizedT;
        isGoingForward = !isGoingForward;
        break;
    }
    if (!onPathCompletedCalledAt1) {
      onPathCompletedCalledAt1 = true;
      onPathCompleted.Invoke();
    }
    return;
  }
  if (m_normalizedT > 0.0f) {
    onPathCompletedCalledAt0 = false;
    return;
  }
  switch (_travelMode) {
    case engine::TravelMode::Once:
      m_normalizedT = 0.0f;
      break;
    case engine::TravelMode::Loop:
      m_normalizedT += 1.0f;
      break;
    case engine::TravelMode::PingPong:
      m_normalizedT = -m_normalizedT;
      isGoingForward = !isGoingForward;
      break;
  }
  if (!onPathCompletedCalledAt0) {
    onPathCompletedCalledAt0 = true;
    onPathCompleted.Invoke();
  }
}

}  // namespace Game

namespace Game {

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
