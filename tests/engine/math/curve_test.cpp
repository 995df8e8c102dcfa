/*
 * Pins down how a keyed curve stores its keys and evaluates between them. AddKey, the list
 * constructor and the factories all fill one key list sorted by time, and Evaluate picks the pair
 * of keys around a time and blends them with a Hermite cubic. The tests also fix the edge cases:
 * no keys, one key, times outside the keys, infinite tangents, and keys that must be turned away.
 */
#include "engine/math/curve.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, EmptyCurveIsZeroEverywhere) {
  const AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(-1.0f), 0.0f);
  EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
  EXPECT_EQ(curve.LastKeyTime(), 0.0f);
  EXPECT_EQ(curve.LastKeyValue(), 0.0f);
}

TEST(AnimationCurve, SingleKeyIsConstant) {
  AnimationCurve curve;
  // The steep tangents must have no effect, because a single key has no neighbour to blend with.
  curve.AddKey(0.5f, 2.0f, 7.0f, -3.0f);
  for (float t : {-10.0f, 0.0f, 0.5f, 0.75f, 10.0f})
    EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
}

TEST(AnimationCurve, HoldsFirstAndLastValueOutsideTheKeys) {
  const AnimationCurve curve = AnimationCurve::Linear(1.0f, 3.0f, 2.0f, 5.0f);
  EXPECT_EQ(curve.Evaluate(0.0f), 3.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
  EXPECT_EQ(curve.Evaluate(2.0f), 5.0f);
  EXPECT_EQ(curve.Evaluate(9.0f), 5.0f);
  // NaN compares false with every key time, so the result has to be settled explicitly; it is the
  // first key's value.
  EXPECT_EQ(curve.Evaluate(std::nanf("")), 3.0f);
  EXPECT_EQ(curve.LastKeyTime(), 2.0f);
  EXPECT_EQ(curve.LastKeyValue(), 5.0f);
}

TEST(AnimationCurve, FactoriesShapeTheRamp) {
  const AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  for (float t : {0.25f, 0.5f, 1.0f, 1.7f})
    EXPECT_NEAR(linear.Evaluate(t), 2.0f * t, 1e-5f) << t;

  // Ease-in-out is the smoothstep: half way at the middle, barely moving near either end.
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 3.0f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 2.0f, 1e-6f);
  // Smoothstep at 0.25 is 3 * 0.0625 - 2 * 0.015625 = 0.15625, scaled here by the rise of 2 from a
  // base of 1.
  EXPECT_NEAR(ease.Evaluate(0.25f), 1.0f + 2.0f * 0.15625f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.01f) - 1.0f, 0.001f);
  EXPECT_LT(3.0f - ease.Evaluate(0.99f), 0.001f);

  const AnimationCurve constant = AnimationCurve::Constant(0.0f, 1.0f, 0.7f);
  for (float t : {-1.0f, 0.3f, 0.9f, 2.0f})
    EXPECT_EQ(constant.Evaluate(t), 0.7f) << t;
  EXPECT_EQ(constant.LastKeyTime(), 1.0f);
}

TEST(AnimationCurve, TangentsAreSlopesScaledByTheInterval) {
  // Over an interval of 2 the Hermite weights at the middle are 1/2, 1/8, 1/2, -1/8: with an out
  // slope of 1 the left tangent contributes 1/8 * 1 * 2.
  AnimationCurve curve;
  curve.AddKey(0.0f, 0.0f, 0.0f, 1.0f);
  curve.AddKey(2.0f, 1.0f, 0.0f, 0.0f);
  // The right key's value adds 1/2 * 1 and the left tangent 1/4, which gives 0.75.
  EXPECT_NEAR(curve.Evaluate(1.0f), 0.75f, 1e-6f);

  // Only the out-tangent of the left key and the in-tangent of the right key matter.
  AnimationCurve other;
  other.AddKey(0.0f, 0.0f, 50.0f, 1.0f);
  other.AddKey(2.0f, 1.0f, 0.0f, -50.0f);
  EXPECT_NEAR(other.Evaluate(1.0f), 0.75f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsUntilTheNextKey) {
  // An infinite slope on either side of the interval is enough to make it a step. Fed into the
  // Hermite sum it would give infinity or NaN.
  for (const bool onLeftKey : {true, false}) {
    AnimationCurve curve;
    curve.AddKey(0.0f, 1.0f, 0.0f, onLeftKey ? kInfinity : 0.0f);
    curve.AddKey(1.0f, 4.0f, onLeftKey ? 0.0f : -kInfinity, 0.0f);
    curve.AddKey(2.0f, 0.0f);
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 4.0f);
    // The step must not leak into the next interval, even when the middle key's in-tangent is the
    // infinite one.
    EXPECT_TRUE(std::isfinite(curve.Evaluate(1.5f)));
  }
}

TEST(AnimationCurve, KeysStaySortedAndSameTimeReplaces) {
  AnimationCurve curve;
  // AddKey returns the index where the key ended up, so a later insert in front makes an earlier
  // index stale: this key starts at 0 and finishes at 2.
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
  EXPECT_EQ(curve.AddKey(1.0f, 11.0f), 1);
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[1].value, 11.0f);
  EXPECT_EQ(curve.keys()[2].time, 2.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 11.0f);

  // The list constructor sorts too, and of two keys with the same time the later in the list wins.
  const AnimationCurve fromList({{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 11.0f}});
  ASSERT_EQ(fromList.keys().size(), 3u);
  EXPECT_EQ(fromList.keys()[1].value, 11.0f);
}

TEST(AnimationCurve, RefusesKeysThatCannotBeEvaluated) {
  const float nan = std::nanf("");
  AnimationCurve curve;
  // A refused key returns -1 and leaves the curve unchanged. Infinite times are refused although
  // infinite tangents are allowed.
  EXPECT_EQ(curve.AddKey(nan, 1.0f), -1);
  EXPECT_EQ(curve.AddKey(kInfinity, 1.0f), -1);
  EXPECT_EQ(curve.AddKey(0.0f, nan), -1);
  EXPECT_EQ(curve.AddKey(0.0f, 1.0f, nan, 0.0f), -1);
  EXPECT_TRUE(curve.keys().empty());
}

}  // namespace
}  // namespace engine
