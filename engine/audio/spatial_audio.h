#pragma once

#include <glm/glm.hpp>

namespace engine {

// Where sounds are heard from: the camera's position and its right-hand direction.
struct AudioListener {
  glm::vec3 position{0.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
};

// How a sound at a point reaches the listener: its gain for the distance and its place
// between the left (-1) and the right (+1) speaker.
struct SpatialMix {
  float attenuation = 1.0f;
  float pan = 0.0f;
};

// Inverse-distance attenuation clamped to [near, far]: full gain up to `near`, near / distance
// between them, and near / far beyond `far`, so a sound far away stays faintly heard instead
// of cutting out.
float DistanceAttenuation(float distance, float nearDistance, float farDistance);

// The pan of a source as seen by the listener: the sine of its angle off straight ahead,
// so a source on the listener's right is fully right and one ahead or behind is centred.
float PanFrom(const AudioListener& listener, glm::vec3 source);

SpatialMix MixAt(const AudioListener& listener, glm::vec3 source, float nearDistance,
                 float farDistance);

// Equal-power pan law for one voice: the left and right gains of `pan` (-1 .. 1), scaled so a
// centred voice keeps gain 1 on both sides (left² + right² stays 2 at every pan).
struct StereoGains {
  float left = 1.0f;
  float right = 1.0f;
};
StereoGains EqualPowerPan(float pan);

}  // namespace engine
