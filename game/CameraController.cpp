/*
 * Turns a root transform by yaw and pitch, both held in degrees. A drag event passes through
 * CanRotate to PlayerRotationControl, which adds the pointer's travel to two clamped counters and
 * writes the root's rotation from them. LookStraightForward instead raises a flag that makes
 * Update ease the root back to no rotation, and while the flag is up drags are refused, so the two
 * do not compete for the root.
 */
#include "game/CameraController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui_event_system.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/Player.h"
#include "helpers/EaseFraction.h"

namespace Game {

namespace {

// The angles are read in 0..360, so a view just left of or below ahead counts as far off and
// keeps swinging until it is ahead to the float's precision.
float DistanceFromStraightAhead(glm::quat rotation) {
  // A yaw of -1 degree reads as 359, so the length is about 359 instead of 1, while a yaw of +0.05
  // is already within the tolerance.
  return glm::length(engine::ToEulerDegrees(rotation));
}

}  // namespace

void CameraController::Start() {
  // The drag turns by the pointer movement the event system tracks from frame to frame.
  scene().GetSystem<engine::UIEventSystem>();
  BaseCore::Events::DragTouchPanel.Subscribe(this, &CameraController::DragTouchPanel);
  BaseCore::Events::PlayerStartedMoving.Subscribe(this,
                                                  &CameraController::HandlerPlayerStartedMoving);
}

void CameraController::OnDestroy() {
  BaseCore::Events::DragTouchPanel.Unsubscribe(this, &CameraController::DragTouchPanel);
  BaseCore::Events::PlayerStartedMoving.Unsubscribe(this,
                                                    &CameraController::HandlerPlayerStartedMoving);
}

// Just records the request; Update does the turning over the following frames. A call made during
// a swing replaces its speed and lets it carry on from the current rotation.
void CameraController::LookStraightForward(float speedRotation) {
  _isLookAtForward = true;
  _speedRotation = speedRotation;
}

void CameraController::Shake() {
  _cameraShake->Shake();
}

void CameraController::ShakeCurrent(float shakeDecayStart, float shakeIntensityStart) {
  if (CameraController* camera = BaseCore::Controllers::Camera.Get())
    camera->Shake(shakeDecayStart, shakeIntensityStart);
}

void CameraController::Shake(float shakeDecayStart, float shakeIntensityStart) {
  _cameraShake->Shake(shakeDecayStart, shakeIntensityStart);
}

void CameraController::TurnOn() {
  _camera->gameObject().SetActive(true);
}

void CameraController::TurnOff() {
  _camera->gameObject().SetActive(false);
}

void CameraController::Update() {
  if (!_isLookAtForward) return;
  // The slerp starts from the current rotation each frame, so the fraction is a share of the angle
  // still left, not of the whole swing.
  const float fraction = EngineHelpers::EaseFraction(_speedRotation, clock().deltaTime());
  _root->SetLocalRotation(glm::slerp(_root->localRotation(), glm::quat(1, 0, 0, 0), fraction));
  if (DistanceFromStraightAhead(_root->localRotation()) <= kLookForwardTolerance)
    _isLookAtForward = false;
}

// The event serves as a signal that a drag happened; its own data is ignored, and the travel is
// read from the event system.
void CameraController::DragTouchPanel(const BaseCore::PointerData&) {
  if (!CanRotate()) return;
  PlayerRotationControl();
}

// A missing level, game or player refuses the drag, and each is tested before it is used.
bool CameraController::CanRotate() const {
  using BaseCore::Controllers;
  if (!Controllers::Level || Controllers::Level->GameType == BaseCore::GameType::MeleeCombat)
    return false;
  if (!Controllers::Game || Controllers::Game->State != BaseCore::StateScreen::GamePlay)
    return false;
  const Player* player = Controllers::Player.Get();
  if (!player || player->IsBlockRotations) return false;
  if (player->State == BaseCore::StatePlayerType::Walk ||
      player->State == BaseCore::StatePlayerType::Dead)
    return false;
  return !_isLookAtForward;
}

// Dividing by pixels per point takes the screen's density out of the travel. With the default
// factors, 30 points give 30 * 0.1 / 60 = 0.05, which turns the yaw by 0.05 * 140 = 7 degrees or
// the pitch by 0.05 * -70 = -3.5.
void CameraController::PlayerRotationControl() {
  const float pixelsPerPoint = scene().GetSystem<engine::Screen>().pixelsPerPoint();
  const glm::vec2 travel =
      scene().GetSystem<engine::UIEventSystem>().pointer().delta / pixelsPerPoint;
  const glm::vec2 turn = travel * kAxisPerPoint * kTunedFrameSeconds;
  // The stored counter itself is clamped, so travel beyond a limit is not banked: at 65 degrees
  // the first movement back turns the view at once.
  _xRotCounter = std::clamp(_xRotCounter + turn.x * _xMoveThreshold, _xMinLimit, _xMaxLimit);
  _yRotCounter = std::clamp(_yRotCounter + turn.y * _yMoveThreshold, _yMinLimit, _yMaxLimit);
  _root->SetLocalRotation(engine::FromEulerDegrees(glm::vec3(_yRotCounter, _xRotCounter, 0.0f)));
}

// Zeroes the angles without touching the root, so the first drag at the next stop counts from
// straight ahead.
void CameraController::HandlerPlayerStartedMoving() {
  _xRotCounter = 0.0f;
  _yRotCounter = 0.0f;
}

}  // namespace Game

namespace Game {

// The cast picks the Shake without parameters, as the name is overloaded. The rotation counters
// are not bound and start from their zero defaults.
void CameraController::Reflect(::engine::TypeBuilder<CameraController>& type) {
  type.Field("_camera", &CameraController::_camera)
      .Field("_root", &CameraController::_root)
      .Field("_cameraShake", &CameraController::_cameraShake)
      .Field("_targetFollowing", &CameraController::_targetFollowing)
      .Field("_xMoveThreshold", &CameraController::_xMoveThreshold)
      .Field("_yMoveThreshold", &CameraController::_yMoveThreshold)
      .Field("_yMaxLimit", &CameraController::_yMaxLimit)
      .Field("_yMinLimit", &CameraController::_yMinLimit)
      .Field("_xMaxLimit", &CameraController::_xMaxLimit)
      .Field("_xMinLimit", &CameraController::_xMinLimit)
      .Operation("LookStraightForward", &CameraController::LookStraightForward)
      .Operation("Shake", static_cast<void (CameraController::*)()>(&CameraController::Shake))
      .Operation("TurnOn", &CameraController::TurnOn)
      .Operation("TurnOff", &CameraController::TurnOff);
}

}  // namespace Game
