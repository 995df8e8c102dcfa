/*
 * Tests a seeded generator at two levels: the exact numbers a seed must give, and the bounds and
 * spread of the values mapped from them. Every draw advances one shared state, so results depend
 * on the order and number of earlier calls. The seeds are fixed, which makes even the statistical
 * tests repeat exactly from run to run.
 */
#include "engine/math/random.h"

#include <array>
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "math_expect.h"

namespace engine {
namespace {

TEST(Random, SeedFortyTwoMatchesThePcg32ReferenceSequence) {
  // This covers only seeding and the raw 32-bit output. If it passes while the recorded values
  // below fail, a mapping has changed rather than the generator.
  Random random(42);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                               0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t value : expected)
    EXPECT_EQ(random.NextUint32(), value);
}

// Recorded from this generator; any change to a mapping shows up here.
TEST(Random, FixedSeedGivesRecordedValues) {
  // The calls below form one chain of draws. Adding, removing or reordering one, or changing how
  // many raw numbers a mapping consumes, shifts the values after it.
  Random random(2024);
  for (float value : {0.68181932f, 0.366606623f, 0.86004889f, 0.115474172f}) {
    EXPECT_EQ(random.Value(), value);
  }
  for (int value : {-3, 2, 7, 1, -3, -4})
    EXPECT_EQ(random.Range(-5, 17), value);
  for (float value : {0.271463335f, 0.759635091f, 0.414226949f}) {
    EXPECT_EQ(random.Range(2.5f, -1.0f), value);
  }
  const glm::vec2 circle = random.InsideUnitCircle();
  EXPECT_EQ(circle.x, 0.128419399f);
  EXPECT_EQ(circle.y, -0.75409472f);
  EXPECT_EQ(random.InsideUnitSphere(), glm::vec3(-0.0535435081f, 0.905594587f, 0.12779212f));
  EXPECT_EQ(random.OnUnitSphere(), glm::vec3(0.143798381f, 0.636573136f, 0.757691681f));
  const glm::quat rotation = random.Rotation();
  EXPECT_EQ(rotation, glm::quat(0.939932644f, -0.131556451f, 0.0976382643f, -0.299476773f));
}

TEST(Random, SeedRestartsTheSequence) {
  Random random(7);
  const uint32_t first = random.NextUint32();
  const uint32_t second = random.NextUint32();
  random.Seed(7);
  EXPECT_EQ(random.NextUint32(), first);
  EXPECT_EQ(random.NextUint32(), second);
  random.Seed(8);
  EXPECT_NE(random.NextUint32(), first);
}

TEST(Random, IntegerRangeBounds) {
  Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  // An empty or reversed integer range returns its first argument, whereas the float overload
  // accepts its bounds in either order.
  EXPECT_EQ(random.Range(5, 2), 5);
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(random.Range(-3, -2), -3);
  bool sawMin = false;
  bool sawMax = false;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Range(-2, 3);
    ASSERT_GE(value, -2);
    ASSERT_LT(value, 3);
    sawMin |= value == -2;
    sawMax |= value == 2;
  }
  EXPECT_TRUE(sawMin && sawMax);
  // The full int range does not overflow.
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 2^32 - 1, which does not fit in an int, so the subtraction has to
    // be done in a wider or unsigned type.
    const int value = random.Range(INT_MIN, INT_MAX);
    EXPECT_LT(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeReachesBothEnds) {
  Random random(3);
  bool sawZero = false;
  bool sawOne = false;
  // Each end has a chance of 1 in 2^24 per draw.
  for (int i = 0; i < 60'000'000 && !(sawZero && sawOne); ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    sawZero |= value == 0.0f;
    sawOne |= value == 1.0f;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);

  for (int i = 0; i < 10000; ++i) {
    const float forward = random.Range(-0.3f, 7.1f);
    // Scaling and adding can round just past a bound, so this checks that the result still stays
    // inside.
    EXPECT_TRUE(forward >= -0.3f && forward <= 7.1f) << forward;
    const float swapped = random.Range(7.1f, -0.3f);
    EXPECT_TRUE(swapped >= -0.3f && swapped <= 7.1f) << swapped;
  }
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, DrawsAreRoughlyUniform) {
  Random random(99);
  constexpr int kDraws = 100000;
  std::array<int, 10> buckets{};
  for (int i = 0; i < kDraws; ++i)
    ++buckets[random.Range(0, 10)];
  // Each bucket expects 10000 with a standard deviation of about 95, so the allowance of 1000
  // catches real bias, not noise.
  for (int count : buckets)
    EXPECT_NEAR(count, kDraws / 10, kDraws / 100);

  std::array<int, 10> floatBuckets{};
  for (int i = 0; i < kDraws; ++i) {
    // Value() can return exactly 1, which would give index 10, one past the end; min puts it in
    // the last bucket.
    ++floatBuckets[std::min(static_cast<int>(random.Value() * 10.0f), 9)];
  }
  for (int count : floatBuckets)
    EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST(Random, ShapesFillTheirVolume) {
  Random random(5);
  constexpr int kDraws = 40000;
  int innerDisc = 0;
  int innerBall = 0;
  glm::vec3 directionSum(0.0f);
  glm::vec3 rotatedSum(0.0f);
  for (int i = 0; i < kDraws; ++i) {
    const glm::vec2 disc = random.InsideUnitCircle();
    ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
    // Adding the bool counts the hits. Using a uniform draw directly as the radius would crowd the
    // centre and put half the points here instead of a quarter.
    innerDisc += glm::length(disc) < 0.5f;

    const glm::vec3 ball = random.InsideUnitSphere();
    ASSERT_LE(glm::length(ball), 1.0f + 1e-6f);
    innerBall += glm::length(ball) < 0.5f;

    const glm::vec3 direction = random.OnUnitSphere();
    ASSERT_NEAR(glm::length(direction), 1.0f, 1e-6f);
    directionSum += direction;

    const glm::quat rotation = random.Rotation();
    ASSERT_NEAR(glm::length(rotation), 1.0f, 1e-6f);
    rotatedSum += rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  }
  // The inner half-radius holds a quarter of a disc's area and an eighth of a ball's volume;
  // directions and rotated axes average to nothing.
  EXPECT_NEAR(innerDisc / static_cast<float>(kDraws), 0.25f, 0.01f);
  EXPECT_NEAR(innerBall / static_cast<float>(kDraws), 0.125f, 0.01f);
  // The mean of 40000 independent unit vectors has a typical length of about 1/200 = 0.005, well
  // inside the 0.02 allowed.
  EXPECT_TRUE(VecNear(directionSum / static_cast<float>(kDraws), glm::vec3(0.0f), 0.02f));
  EXPECT_TRUE(VecNear(rotatedSum / static_cast<float>(kDraws), glm::vec3(0.0f), 0.02f));
}

}  // namespace
}  // namespace engine
