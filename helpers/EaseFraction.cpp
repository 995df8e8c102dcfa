#include "helpers/EaseFraction.h"

#include <algorithm>
#include <cmath>

namespace EngineHelpers {

namespace {
constexpr float kTunedFramesPerSecond = 60.0f;
}

float EaseFraction(float ratePerSecond, float deltaTime) {
  if (deltaTime <= 0.0f) return 0.0f;
  const float tunedStep = std::clamp(ratePerSecond / kTunedFramesPerSecond, 0.0f, 1.0f);
  // What is left after one tuned frame, raised to the number of tuned frames this one spans.
  return 1.0f - std::pow(1.0f - tunedStep, deltaTime * kTunedFramesPerSecond);
}

}  // namespace EngineHelpers
