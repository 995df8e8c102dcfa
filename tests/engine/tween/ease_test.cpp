/*
 * Checks the easing curves as plain functions of progress, with no scene or clock. Properties that
 * every ease must have are tested by walking the enum's own table, so a newly listed ease is
 * covered without touching those tests. Known points, overshoot, elastic swings and flash counts
 * are then checked ease by ease. The last test covers PunchWave, the decaying swing that starts
 * and ends at zero.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (const auto& [name, ease] : EnumTableOf(Ease{}).entries()) {
    // The ends are compared exactly, not nearly, so a tween can land on its end value without
    // rounding.
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << name;
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << name;
    // Progress outside 0..1 holds the ends.
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << name;
    EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << name;
  }
}

TEST(Ease, EveryEaseIsContinuousNearItsEnds) {
  for (const auto& [name, ease] : EnumTableOf(Ease{}).entries()) {
    // The tolerance leaves room for steep curves: a quarter circle has already risen to sqrt(1 -
    // 0.9999^2), about 0.014, at this progress.
    EXPECT_NEAR(EvaluateEase(ease, 1e-4f), 0.0f, 0.02f) << name;
    EXPECT_NEAR(EvaluateEase(ease, 1.0f - 1e-4f), 1.0f, 0.02f) << name;
  }
}

TEST(Ease, Midpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // Out values mirror the In ones: InQuad gives 0.25 at 0.5, so OutQuad gives 1 - 0.25 = 0.75.
  // InOut at 0.25 is half of In at 0.5: for cubic, 0.125 / 2 = 0.0625.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      // (s + 1) t^3 - s t^2 with the default overshoot.
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
      {Ease::OutBack, 0.5f, 1.0f - (2.70158f * 0.125f - 1.70158f * 0.25f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
      {Ease::Flash, 0.4f, 0.4f},
      {Ease::InFlash, 0.5f, 0.25f},
      {Ease::OutFlash, 0.5f, 0.75f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EnumName(c.ease) << " at " << c.t;
  for (const auto& [name, ease] : EnumTableOf(Ease{}).entries()) {
    // Both halves of an InOut ease must meet in the middle, or the tween would jump there.
    if (name.starts_with("InOut")) {
      EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-5f) << name;
    }
  }
}

TEST(Ease, BackOvershootsByItsParameter) {
  float peak = 0.0f;
  float biggerPeak = 0.0f;
  EaseShape bigger;
  bigger.overshoot = 4.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    peak = std::max(peak, EvaluateEase(Ease::OutBack, t));
    biggerPeak = std::max(biggerPeak, EvaluateEase(Ease::OutBack, t, bigger));
    EXPECT_GE(EvaluateEase(Ease::InBack, t), -0.11f) << t;
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);  // the classic 10 % overshoot
  // The cubic (s + 1) t^3 - s t^2 dips to -4 s^3 / (27 (s + 1)^2), and OutBack mirrors it. With s
  // = 4 that is 256 / 675, a peak near 1.38 against 1.1 by default.
  EXPECT_GT(biggerPeak, peak + 0.2f);
}

TEST(Ease, ElasticSwingsPastTheEndAndSettles) {
  float peak = 0.0f;
  for (int i = 0; i <= 100; ++i)
    peak = std::max(peak, EvaluateEase(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(peak, 1.2f);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 0.9f), 1.0f, 0.01f);
  EaseShape strong;
  strong.amplitude = 2.0f;
  // A larger amplitude must not lift the start off zero, neither at progress 0 nor just after it.
  EXPECT_EQ(EvaluateEase(Ease::OutElastic, 0.0f, strong), 0.0f);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 1e-4f, strong), 0.0f, 0.02f);
}

TEST(Ease, FlashRunsBetweenTheEndsItsCountOfTimes) {
  EaseShape three;
  three.flashes = 3;
  // Three flashes split the progress into thirds: up to the end, back to the start, and up again.
  // Half-way through is the middle of the way back.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 3.0f, three), 1.0f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 0.5f, three), 0.5f, 1e-5f);
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 2.0f / 3.0f, three), 0.0f, 1e-5f);
  EXPECT_EQ(EvaluateEase(Ease::Flash, 1.0f, three), 1.0f);
  EaseShape two;
  two.flashes = 2;
  EXPECT_EQ(EvaluateEase(Ease::InFlash, 1.0f, two), 0.0f);  // an even count ends at the start
}

TEST(PunchWave, StartsAndEndsAtRestAndDiesAway) {
  EXPECT_EQ(PunchWave(0.0f, 5, 1.0f), 0.0f);
  EXPECT_EQ(PunchWave(1.0f, 5, 1.0f), 0.0f);
  // The first swing peaks a quarter swing in, nearly at the full punch.
  EXPECT_NEAR(PunchWave(1.0f / 20.0f, 5, 1.0f), 0.95f, 1e-4f);
  // Five swings put the first trough at 3/20, where the decay leaves 1 - 0.15 = 0.85. The last
  // argument scales only the swing below zero, so 0.5 halves it to -0.425.
  EXPECT_NEAR(PunchWave(3.0f / 20.0f, 5, 1.0f), -0.85f, 1e-4f);
  EXPECT_NEAR(PunchWave(3.0f / 20.0f, 5, 0.5f), -0.425f, 1e-4f);
  for (int i = 0; i <= 200; ++i) {
    const float t = i / 200.0f;
    EXPECT_GE(PunchWave(t, 5, 0.0f), 0.0f) << t;
    // The wave stays under a line falling from 1 to 0; the small slack is for float rounding.
    EXPECT_LE(std::abs(PunchWave(t, 5, 1.0f)), 1.0f - t + 1e-6f) << t;
  }
}

}  // namespace
}  // namespace engine
