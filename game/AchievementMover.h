#pragma once

#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"
#include "engine/routine/routine.h"

namespace Game {

// Flies a critical-hit image along a curve of the canvas, speeding up from a slow start to its
// top speed; its authored path-end event usually destroys the image.
class AchievementMover : public engine::Component {
  ENGINE_TYPE(AchievementMover);

  static constexpr int kMoveAccuracy = 3;
  // Long enough to put the image on the start of the curve before its pause.
  static constexpr float kPlaceDuration = 0.01f;

  float rotationLerpModifier = 10.0f;
  engine::LookAtMode lookAt = engine::LookAtMode::Forward;
  bool isGoingForward = true;
  engine::BoundEvent onPathCompleted;
  bool onPathCompletedCalledAt1 = false;
  bool onPathCompletedCalledAt0 = false;

  engine::BezierSpline* Spline() const { return _spline.Get(); }
  void Initiation(engine::BezierSpline* spline) { _spline = spline; }
  float NormalizedT() const { return m_normalizedT; }
  void SetNormalizedT(float t) { m_normalizedT = t; }
  float Speed() const { return _speed; }
  bool IsMoving() const { return _isMoving; }
  bool MovingForward() const { return (_speed > 0.0f) == isGoingForward; }

  // Moves a moment onto the curve's start, waits `delay` seconds, then flies for good.
  void StartMove(float delay);

 protected:
  void Update() override;

 private:
  engine::Routine MoveAfter(float delay);
  void Execute(float deltaTime);
  void HandlePathEnds(bool forward);

  engine::Ref<engine::BezierSpline> _spline;
  engine::TravelMode _travelMode = engine::TravelMode::Once;
  float _maxSpeed = 300.0f;
  float _speed = 5.0f;
  float m_normalizedT = 0.0f;
  bool _isMoving = false;
};
ENGINE_REGISTER(AchievementMover)

}  // namespace Game
