#pragma once

#include <glm/glm.hpp>

namespace EngineHelpers {

// Critically damped following: `current` eases towards `target` within about `smoothTime`
// seconds without overshooting, moving at most `maxSpeed` per second; `velocity` carries the
// state from one call to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
glm::vec2 SmoothDamp(glm::vec2 current, glm::vec2 target, glm::vec2& velocity, float smoothTime,
                     float maxSpeed, float deltaTime);

// The shortest signed turn from `current` to `target`, degrees in -180..180.
float DeltaAngle(float current, float target);

}  // namespace EngineHelpers
