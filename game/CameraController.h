#pragma once

#include "core/PointerData.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/services/camera_shake.h"

namespace Game {

// The player's first-person camera. It hangs under a root carried by the player; while the
// player stands at a checkpoint a drag turns the root within yaw and pitch limits so the player
// can look around and aim. The same finger travel turns the view the same angle on any screen
// and at any frame rate. It also swings the view back to straight ahead, shakes it, and
// switches the camera off while the garage shows its own.
class CameraController : public engine::Component {
  ENGINE_TYPE(CameraController);

  // Pointer axis units per logical pixel of finger travel (CSS pixels in the browser).
  static constexpr float kAxisPerPoint = 0.1f;
  // The yaw and pitch factors are turn speeds tuned at 60 frames a second. A drag turns the
  // view by the factor's turn over one such frame per axis unit, so the turn follows the
  // finger's travel alone and does not change with the frame rate.
  static constexpr float kTunedFrameSeconds = 1.0f / 60.0f;
  // The swing ends once the view's Euler angles lie this close to straight ahead.
  static constexpr float kLookForwardTolerance = 0.1f;

  // The screen rays of shooting and melee start here.
  engine::Camera* Camera() const { return _camera.Get(); }
  float YawDegrees() const { return _xRotCounter; }
  float PitchDegrees() const { return _yRotCounter; }
  bool IsLookAtForward() const { return _isLookAtForward; }

  // Swings the view back to straight ahead, faster for a larger factor; drags wait meanwhile.
  void LookStraightForward(float speedRotation);
  void Shake();
  // Shakes losing `shakeDecayStart` of the intensity every sixtieth of a second.
  void Shake(float shakeDecayStart, float shakeIntensityStart);
  // Shakes the registered camera (Controllers.Camera), when there is one.
  static void ShakeCurrent(float shakeDecayStart, float shakeIntensityStart);
  void TurnOn();
  void TurnOff();

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void DragTouchPanel(const BaseCore::PointerData& data);
  void HandlerPlayerStartedMoving();
  bool CanRotate() const;
  void PlayerRotationControl();

  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _root;
  engine::Ref<engine::CameraShake> _cameraShake;
  engine::Ref<engine::Transform> _targetFollowing;
  float _xMoveThreshold = 140.0f;
  // Negative so that dragging up pitches the view up.
  float _yMoveThreshold = -70.0f;
  float _yMaxLimit = 35.0f;
  float _yMinLimit = -35.0f;
  float _yRotCounter = 0.0f;
  float _xMaxLimit = 65.0f;
  float _xMinLimit = -65.0f;
  float _xRotCounter = 0.0f;
  bool _isLookAtForward = false;
  float _speedRotation = 0.0f;
};
ENGINE_REGISTER(CameraController)

}  // namespace Game
