#pragma once

namespace EngineHelpers {

// The share of the remaining way to a target that an ease covers in `deltaTime`. The game's
// eases were tuned as taking `ratePerSecond / 60` of the remaining way each frame at 60 frames a
// second; this covers the same share per second at any frame rate, so a turn or a swing takes
// as long at 20 frames a second as at 144, and exactly the tuned step at 60. A rate of 60 or
// more per second arrives at once.
float EaseFraction(float ratePerSecond, float deltaTime);

}  // namespace EngineHelpers
