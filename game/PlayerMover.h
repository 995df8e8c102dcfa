#pragma once

#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"

namespace Game {

class Player;

// Walks the player's body along the level's path. The position on the path is a normalized
// parameter (0 start, 1 end); the speed, in world units per second, ramps or jumps to the
// player's top speed depending on the checkpoint the player last reached.
class PlayerMover : public engine::Component {
  // Reflected in the .cpp: the walker and its player refer to each other.
  ENGINE_TYPE(PlayerMover);

  engine::Ref<engine::BezierSpline> spline;
  engine::TravelMode travelMode = engine::TravelMode::Once;
  float rotationLerpModifier = 10.0f;
  engine::LookAtMode lookAt = engine::LookAtMode::Forward;
  bool isGoingForward = true;
  engine::BoundEvent onPathCompleted;
  bool onPathCompletedCalledAt1 = false;
  bool onPathCompletedCalledAt0 = false;

  float CurrentSpeed() const { return _currentSpeed; }
  bool IsMoving() const { return _isMoving; }
  // The pushing object is on exactly while the walker moves.
  void SetIsMoving(bool moving);
  float NormalizedT() const { return m_normalizedT; }
  void SetNormalizedT(float t) { m_normalizedT = t; }
  // A walker standing still counts as going backward.
  bool MovingForward() const { return (_currentSpeed > 0.0f) == isGoingForward; }

  void StartMoving();
  void ContinueMoving();
  void StopMoving();
  // Looking along the path at the current position, the path's normal as up.
  glm::quat GetTargetRotation() const;

  // One walking step: move by the current speed, report the progress, turn, handle the ends.
  void Execute(float deltaTime);

 protected:
  void Update() override;

 private:
  void RecalculateSpeed(float deltaTime);
  void HandlePathEnds(bool forward);

  engine::Ref<Player> _player;
  engine::Ref<engine::GameObject> _pushingTrigger;
  float _currentSpeed = 0.0f;
  float _acceleration = 3.0f;
  bool _isMoving = false;
  float m_normalizedT = 0.0f;
};
ENGINE_REGISTER(PlayerMover)

}  // namespace Game
