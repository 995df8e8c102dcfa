/*
 * Covers two scene systems that depend on the application clock: the record of haptic plays and
 * the measured frame rate. Both are driven with fixed time steps, so times and rates can be worked
 * out by hand. Slowed time tells the clocks apart: a haptic record carries scaled and unscaled
 * time, while the frame rate follows unscaled time only.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/services/frame_rate_counter.h"
#include "engine/services/haptics.h"

namespace engine::testing {
namespace {

TEST(Haptics, RecordsWhatPlayedAndWhen) {
  Application app(std::make_unique<FixedTimeSource>(0.1f));
  Haptics& haptics = app.scene().GetSystem<Haptics>();
  app.clock().SetTimeScale(0.5f);
  app.RunFrames(2);
  haptics.Play(HapticPattern::LightImpact);
  // None is neither recorded nor counted, so the Failure below becomes entry 1.
  haptics.Play(HapticPattern::None);
  app.RunFrame();
  haptics.Play(HapticPattern::Failure);
  ASSERT_EQ(haptics.played().size(), 2u);
  EXPECT_EQ(haptics.played()[0].pattern, HapticPattern::LightImpact);
  // Two frames of 0.1 s at half speed give 0.1 s of scaled time and 0.2 s of unscaled time.
  EXPECT_NEAR(haptics.played()[0].time, 0.1, 1e-6);
  EXPECT_NEAR(haptics.played()[0].unscaledTime, 0.2, 1e-6);
  EXPECT_EQ(haptics.played()[0].frame, 2);
  EXPECT_EQ(haptics.played()[1].pattern, HapticPattern::Failure);
  EXPECT_EQ(haptics.played()[1].frame, 3);
  EXPECT_EQ(haptics.playCount(), 2);
}

TEST(Haptics, KeepsTheLatestPlaysAndCountsThemAll) {
  Application app(std::make_unique<FixedTimeSource>(0.1f));
  Haptics& haptics = app.scene().GetSystem<Haptics>();
  // Five plays more than the record holds push out plays 0 to 4. Odd plays are Success, so
  // dropping one too many or too few would leave a Selection at the front.
  for (size_t i = 0; i < Haptics::kRecordLimit + 5; ++i)
    haptics.Play(i % 2 ? HapticPattern::Success : HapticPattern::Selection);
  EXPECT_EQ(haptics.played().size(), Haptics::kRecordLimit);
  EXPECT_EQ(haptics.playCount(), static_cast<int64_t>(Haptics::kRecordLimit + 5));
  EXPECT_EQ(haptics.played().front().pattern, HapticPattern::Success);  // play 5 is the oldest
  haptics.ClearRecord();
  EXPECT_TRUE(haptics.played().empty());
}

TEST(HapticPatternNames, FollowThePlatformOrder) {
  // The numeric values are pinned as well as the names, so inserting or reordering an enumerator
  // fails here.
  EXPECT_EQ(static_cast<int>(HapticPattern::Selection), 0);
  EXPECT_EQ(static_cast<int>(HapticPattern::SoftImpact), 8);
  EXPECT_EQ(static_cast<int>(HapticPattern::None), 9);
  EXPECT_EQ(EnumName(HapticPattern::RigidImpact), "RigidImpact");
  EXPECT_EQ(ParseEnum<HapticPattern>("MediumImpact"), HapticPattern::MediumImpact);
}

struct FrameRateCase {
  float delta;
  float expected;
};

class FrameRateTest : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(FrameRateTest, MeasuresFixedDeltaRuns) {
  Application app(std::make_unique<FixedTimeSource>(GetParam().delta));
  FrameRateCounter& counter = app.scene().GetSystem<FrameRateCounter>();
  // Until a window has finished the rate reads 0, so hasMeasurement is what tells "not known yet"
  // from a real value.
  EXPECT_FALSE(counter.hasMeasurement());
  EXPECT_EQ(counter.framesPerSecond(), 0.0f);
  app.RunSeconds(2.0);
  EXPECT_TRUE(counter.hasMeasurement());
  // A frame of 0.8 s fills a window alone, and 1 / 0.8 = 1.25.
  EXPECT_NEAR(counter.framesPerSecond(), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameRateTest,
                         ::testing::Values(FrameRateCase{1.0f / 60.0f, 60.0f},
                                           FrameRateCase{1.0f / 30.0f, 30.0f},
                                           FrameRateCase{0.02f, 50.0f},
                                           // Longer frames than the window: one frame each.
                                           FrameRateCase{0.8f, 1.25f}));

TEST(FrameRateCounter, ReportsTheLastFinishedWindowInRealTime) {
  Application app(std::make_unique<FixedTimeSource>(0.1f));
  FrameRateCounter& counter = app.scene().GetSystem<FrameRateCounter>();
  counter.SetWindow(1.0f);
  app.clock().SetTimeScale(0.25f);  // slow motion does not slow the counter
  // Nine frames cover 0.9 s of the 1 s window; the tenth completes it, giving 10 frames in 1 s.
  // Counted in scaled time, the window would need 40 frames.
  app.RunFrames(9);
  EXPECT_FALSE(counter.hasMeasurement());
  app.RunFrame();
  EXPECT_NEAR(counter.framesPerSecond(), 10.0f, 1e-3f);
  EXPECT_EQ(counter.maximumFrameRate(), FrameRateCounter::kDefaultMaximumFrameRate);
  counter.SetMaximumFrameRate(30);
  EXPECT_EQ(counter.maximumFrameRate(), 30);
}

}  // namespace
}  // namespace engine::testing
