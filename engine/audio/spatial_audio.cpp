/*
 * Turns positions into a gain and a pan, and a pan into a gain for each side; no state is kept.
 */
#include "engine/audio/spatial_audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Closer than this the direction to the source means nothing, and it is heard centred.
constexpr float kSameSpot = 1e-4f;

}  // namespace

float DistanceAttenuation(float distance, float nearDistance, float farDistance) {
  if (!(nearDistance > 0.0f)) return 1.0f;
  // Near 2 and far 10 give 0.4 at distance 5 and 0.2 from 10 on. A far below near is raised, since
  // std::clamp needs ordered bounds.
  const float far = std::max(farDistance, nearDistance);
  return nearDistance / std::clamp(distance, nearDistance, far);
}

float PanFrom(const AudioListener& listener, glm::vec3 source) {
  const glm::vec3 offset = source - listener.position;
  const float distance = glm::length(offset);
  const float rightLength = glm::length(listener.right);
  if (distance < kSameSpot || rightLength < kSameSpot) return 0.0f;
  // Dividing by both lengths means right need not be a unit vector: offset (3, 0, 4) with right
  // (1, 0, 0) pans to 0.6.
  return std::clamp(glm::dot(offset, listener.right) / (distance * rightLength), -1.0f, 1.0f);
}

SpatialMix MixAt(const AudioListener& listener, glm::vec3 source, float nearDistance,
                 float farDistance) {
  return {DistanceAttenuation(glm::distance(listener.position, source), nearDistance, farDistance),
          PanFrom(listener, source)};
}

StereoGains EqualPowerPan(float pan) {
  // Returned exactly, as the cosine and sine below could round away from 1.
  if (pan == 0.0f) return {};
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  return {std::numbers::sqrt2_v<float> * std::cos(angle),
          std::numbers::sqrt2_v<float> * std::sin(angle)};
}

}  // namespace engine
