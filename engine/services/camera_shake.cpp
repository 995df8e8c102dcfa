/*
 * Jitters the transform around a saved resting pose, with a strength that shrinks until it reaches
 * zero. Shake saves the pose and arms the state, LateUpdate sets a fresh random pose each frame,
 * and Stop, also reached when the component is disabled, puts the saved pose back.
 */
#include "engine/services/camera_shake.h"

#include "engine/core/clock.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"

namespace engine {
namespace {
constexpr float kDecayStepsPerSecond = 60.0f;
}

void CameraShake::Shake() {
  Shake(defaultDecayStart_, defaultIntensityStart_);
}

void CameraShake::Shake(float decayStart, float intensityStart) {
  if (intensityStart <= 0.0f) return;
  // A running shake has already moved the transform, so saving again here would make a jittered
  // pose the resting one.
  if (!shaking_) {
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
  }
  shaking_ = true;
  intensity_ = intensityStart;
  decay_ = decayStart > 0.0f ? decayStart : defaultDecayStart_;
}

void CameraShake::Stop() {
  // Without a shake the saved pose may be stale or never set, and restoring it would move the
  // camera.
  if (!shaking_) return;
  shaking_ = false;
  intensity_ = 0.0f;
  transform().SetLocalPosition(restPosition_);
  transform().SetLocalRotation(restRotation_);
}

// After the camera controller's updates, so the jitter rides on this frame's pose of the
// camera's parents.
void CameraShake::LateUpdate() {
  if (!shaking_) return;
  // With the defaults, 0.04 loses 0.002 per sixtieth of a second and is gone after about 20 of
  // them.
  intensity_ -= decay_ * clock().deltaTime() * kDecayStepsPerSecond;
  if (intensity_ <= 0.0f) {
    Stop();
    return;
  }
  Random& jitter = random();
  const glm::vec3 offset = jitter.InsideUnitSphere() * intensity_;
  const glm::vec3 turn = jitter.InsideUnitSphere() * (intensity_ * rotationPerIntensity_);
  transform().SetLocalPosition(restPosition_ + offset);
  transform().SetLocalRotation(restRotation_ * FromEulerDegrees(turn));
}

void CameraShake::OnDisable() {
  Stop();
}

}  // namespace engine

namespace engine {

void CameraShake::Reflect(::engine::TypeBuilder<CameraShake>& type) {
  type.Field("defaultDecayStart", &CameraShake::defaultDecayStart_)
      .Field("defaultIntensityStart", &CameraShake::defaultIntensityStart_)
      .Field("rotationPerIntensity", &CameraShake::rotationPerIntensity_)
      .Operation("Shake", static_cast<void (CameraShake::*)()>(&CameraShake::Shake));
}

}  // namespace engine
