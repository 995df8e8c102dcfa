/*
 * Checks the timer's states and its counted time. Most tests feed steps straight to UpdateInternal
 * for exact control; the last two advance a clock and go through the public update methods. A
 * timer counts only between Start and the moment it elapses, is paused or is stopped, so the order
 * of calls decides what each step adds.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "helpers/Timer.h"

namespace EngineHelpers {
namespace {

struct TimerTest : ::testing::Test {
  // Moves on only when a test calls BeginFrame. Tests that use UpdateInternal pass it just because
  // Start needs one.
  engine::Clock clock;
  Timer timer;
};

TEST_F(TimerTest, NewTimerIsDisabledWithFullProgressAndIgnoresUpdates) {
  EXPECT_EQ(timer.State(), TimerState::Disabled);
  // A timer that never started reads as full, so progress alone does not tell it from an elapsed
  // one; the state does.
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
  timer.UpdateInternal(1.0f);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.0f);
  EXPECT_FALSE(timer.Elapsed());
}

TEST_F(TimerTest, ElapsesOnlyOnceTheTimeIsStrictlyPastTheDuration) {
  timer.Start(1.0f, false, clock);
  // Halves and quarters are exact in binary, so the sum lands on exactly 1.0. Steps such as 0.1
  // could round to either side and blur the strict comparison.
  timer.UpdateInternal(0.5f);
  EXPECT_EQ(timer.State(), TimerState::Running);
  EXPECT_FLOAT_EQ(timer.Progress(), 0.5f);
  timer.UpdateInternal(0.5f);
  EXPECT_EQ(timer.State(), TimerState::Running);  // exactly the duration is not past it
  timer.UpdateInternal(0.25f);
  EXPECT_TRUE(timer.Elapsed());
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);  // clamped
  timer.UpdateInternal(1.0f);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 1.25f);  // an elapsed timer stops counting
}

TEST_F(TimerTest, ZeroDurationHasFullProgressAndElapsesOnTheFirstPositiveStep) {
  timer.Start(0.0f, false, clock);
  // Dividing the time by the duration would be 0 / 0 here, so full progress is a case of its own.
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
  timer.UpdateInternal(0.0f);
  EXPECT_EQ(timer.State(), TimerState::Running);
  timer.UpdateInternal(0.01f);
  EXPECT_TRUE(timer.Elapsed());
}

TEST_F(TimerTest, PausedTimerHoldsItsTimeAndGoesOnAfterUnpause) {
  timer.Start(1.0f, false, clock);
  timer.UpdateInternal(0.75f);
  timer.Pause();
  // This step is dropped, not saved up: the total after unpausing is 0.75 + 0.5 = 1.25.
  timer.UpdateInternal(5.0f);
  EXPECT_EQ(timer.State(), TimerState::Paused);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.75f);
  timer.Unpause();
  timer.UpdateInternal(0.5f);
  EXPECT_TRUE(timer.Elapsed());
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 1.25f);
}

TEST_F(TimerTest, PauseAndUnpauseOnlyActFromTheirStates) {
  timer.Pause();
  EXPECT_EQ(timer.State(), TimerState::Disabled);
  timer.Unpause();
  EXPECT_EQ(timer.State(), TimerState::Disabled);

  timer.Start(0.1f, false, clock);
  timer.UpdateInternal(1.0f);
  ASSERT_TRUE(timer.Elapsed());
  // Pause also takes an elapsed timer, and the earlier state is not remembered, which is why
  // Unpause leads to Running.
  timer.Pause();
  EXPECT_EQ(timer.State(), TimerState::Paused);
  timer.Unpause();
  EXPECT_EQ(timer.State(), TimerState::Running);  // even though it had elapsed
}

TEST_F(TimerTest, AddTimeLengthensButKeepsTheState) {
  timer.Start(1.0f, false, clock);
  timer.UpdateInternal(2.0f);
  // The duration becomes 1 + 3 = 4, longer than the 2 s spent, yet the state is not worked out
  // again and the timer stays elapsed.
  timer.AddTime(3.0f);
  EXPECT_TRUE(timer.Elapsed());
  EXPECT_FLOAT_EQ(timer.Duration(), 4.0f);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 2.0f);
}

TEST_F(TimerTest, StopKeepsTheCountedTimeAndDurationAndRestartClearsTheTime) {
  timer.Start(2.0f, true, clock);
  EXPECT_TRUE(timer.RealTime());
  timer.UpdateInternal(0.5f);
  timer.Stop();
  EXPECT_EQ(timer.State(), TimerState::Disabled);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.5f);
  EXPECT_FLOAT_EQ(timer.Duration(), 2.0f);
  // 0.5 of 2 s would be 0.25, but a disabled timer reports full progress whatever it has counted.
  EXPECT_FLOAT_EQ(timer.Progress(), 1.0f);
  timer.Start(3.0f, false, clock);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.0f);
}

TEST_F(TimerTest, UpdateMethodsCountTheirOwnClockStep) {
  // The scale has to be set before BeginFrame, which applies it to the 0.1 s step. The fixed step
  // of 0.02 s is game time, so unscaled it is 0.02 / 0.5 = 0.04.
  clock.SetTimeScale(0.5f);
  clock.SetFixedDeltaTime(0.02f);
  clock.BeginFrame(0.1f);  // 0.05 s of game time
  struct Case {
    const char* name;
    void (Timer::*update)(const engine::Clock&);
    float expected;
  };
  const Case cases[] = {
      {"Update", &Timer::Update, 0.05f},
      {"UpdateUnscaled", &Timer::UpdateUnscaled, 0.1f},
      {"UpdateFixed", &Timer::UpdateFixed, 0.02f},
      {"UpdateFixedUnscaled", &Timer::UpdateFixedUnscaled, 0.04f},
  };
  for (const Case& c : cases) {
    // A fresh timer for each case, so the steps do not add up across methods.
    Timer counted;
    counted.Start(10.0f, false, clock);
    (counted.*c.update)(clock);
    EXPECT_FLOAT_EQ(counted.TimeSpent(), c.expected) << c.name;
  }
}

TEST_F(TimerTest, RealTimeUpdateReadsAbsolutelySoPausedTimeCounts) {
  // Moves the clock off zero first, so the test also shows that time is measured from Start: 1.5 -
  // 1.0 = 0.5.
  clock.BeginFrame(1.0f);
  timer.Start(2.0f, true, clock);
  clock.BeginFrame(0.5f);
  timer.UpdateRealTime(clock);
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.5f);

  timer.Pause();
  clock.BeginFrame(1.0f);
  timer.UpdateRealTime(clock);  // paused: no reading
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 0.5f);

  timer.Unpause();
  clock.BeginFrame(0.25f);
  timer.UpdateRealTime(clock);
  // The clock is at 2.75 and the start was at 1.0, which gives 1.75 with the paused second
  // included. Summed steps would give only 0.75. The last frame makes it 2.25, past the duration
  // of 2.
  EXPECT_FLOAT_EQ(timer.TimeSpent(), 1.75f);
  EXPECT_FALSE(timer.Elapsed());
  clock.BeginFrame(0.5f);
  timer.UpdateRealTime(clock);
  EXPECT_TRUE(timer.Elapsed());
}

}  // namespace
}  // namespace EngineHelpers
