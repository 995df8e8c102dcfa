/*
 * Checks EaseFraction on single steps, then compounds it over one second to require the same
 * remainder at each frame rate.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "helpers/EaseFraction.h"

namespace EngineHelpers {
namespace {

TEST(EaseFractionTest, At60FramesASecondItIsTheTunedStep) {
  // Rate 200 gives 200/60, over 3, yet 1 is expected; a zero step or negative rate expects 0.
  const struct {
    float rate, deltaTime, fraction;
  } cases[] = {
      {5.0f, 1.0f / 60.0f, 5.0f / 60.0f},
      {20.0f, 1.0f / 60.0f, 1.0f / 3.0f},
      {200.0f, 1.0f / 60.0f, 1.0f},
      {200.0f, 1.0f / 144.0f, 1.0f},
      {5.0f, 0.0f, 0.0f},
      {-3.0f, 1.0f / 60.0f, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(EaseFraction(c.rate, c.deltaTime), c.fraction, 1e-6f)
        << c.rate << " per second, " << c.deltaTime << " s";
}

TEST(EaseFractionTest, TheShareLeftAfterASecondIsTheSameAtEveryFrameRate) {
  for (float rate : {5.0f, 10.0f, 20.0f}) {
    // The remainder after 60 steps of rate/60: for rate 5, (55/60)^60, about 0.0054.
    const float tuned = std::pow(1.0f - rate / 60.0f, 60.0f);
    for (int fps : {20, 30, 60, 144}) {
      float left = 1.0f;
      for (int frame = 0; frame < fps; ++frame)
        left *= 1.0f - EaseFraction(rate, 1.0f / static_cast<float>(fps));
      EXPECT_NEAR(left, tuned, 1e-4f) << rate << " per second at " << fps << " fps";
    }
  }
}

}  // namespace
}  // namespace EngineHelpers
