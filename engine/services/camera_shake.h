#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace engine {

// Shakes the camera object it sits on by offsetting its local position and rotation with
// random jitter that dies down. A shake starts at an intensity (the largest offset, in world
// units; the rotation jitters by `rotationPerIntensity` degrees per unit) and loses `decay` of
// it every sixtieth of a second of game time, so a shake lasts intensity / decay sixtieths of a
// second whatever the frame rate. When it has died down the camera is back exactly where it
// rested. While a shake runs the component owns the camera's local pose; a new shake replaces
// the running one and keeps the same resting pose.
class CameraShake : public Component {
  ENGINE_TYPE(CameraShake);

  // The authored default shake.
  void Shake();
  // A decay of zero or less takes the default decay, so no shake runs forever.
  void Shake(float decayStart, float intensityStart);
  // Puts the camera back at rest at once.
  void Stop();

  bool isShaking() const { return shaking_; }
  float intensity() const { return intensity_; }
  float decay() const { return decay_; }
  float defaultDecayStart() const { return defaultDecayStart_; }
  float defaultIntensityStart() const { return defaultIntensityStart_; }

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  float defaultDecayStart_ = 0.002f;
  float defaultIntensityStart_ = 0.04f;
  float rotationPerIntensity_ = 20.0f;

  bool shaking_ = false;
  float intensity_ = 0.0f;
  float decay_ = 0.0f;
  glm::vec3 restPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
ENGINE_REGISTER(CameraShake)

}  // namespace engine
