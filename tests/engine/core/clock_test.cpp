/*
 * Drives an application with fixed frame lengths and checks how its clock turns them into game
 * time, real time and fixed steps. StepCounter sits in the scene and records how many steps ran
 * and which delta they saw. Each test sets the scale or step length first and runs frames
 * afterwards, since the clock moves only with them.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::testing {
namespace {

struct StepCounter : Component {
  ENGINE_TYPE(StepCounter) {}
  int steps = 0;
  float lastDelta = 0.0f;

 protected:
  void FixedUpdate() override {
    ++steps;
    lastDelta = clock().deltaTime();
  }
};

TEST(Clock, FixedStepsFollowScaledGameTimeByAccumulator) {
  struct Case {
    float frameDelta;
    float timeScale;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f / 60, 1.0f, 60, 50},  // 1 s at 0.02 s steps
      {1.0f / 60, 0.5f, 60, 25},  // slow motion halves the steps
      {1.0f / 60, 0.0f, 60, 0},   // paused game time: no physics
      {0.05f, 1.0f, 4, 10},       // long frames take several steps
  };
  for (const Case& c : cases) {
    auto app = MakeApp(c.frameDelta);
    auto& counter = app->scene().CreateObject("C").AddComponent<StepCounter>();
    app->clock().SetTimeScale(c.timeScale);
    app->RunFrame();  // Start; steps of this first frame come before Start and are not counted
    // The first frame's time stays in the accumulator: case one totals 61/60 s, or 50.8 steps,
    // which keeps the count clear of a rounding edge. At 0.05 s a frame is worth 2.5 steps, so the
    // remainder must carry over to reach 10 in four frames.
    int before = counter.steps;
    app->RunFrames(c.frames);
    EXPECT_EQ(counter.steps - before, c.expectedSteps)
        << "delta " << c.frameDelta << " scale " << c.timeScale;
  }
}

TEST(Clock, DeltaTimeInsideStepIsTheFixedStepAndAChangeAppliesToTheNextStep) {
  auto app = MakeApp(0.02f);
  auto& counter = app->scene().CreateObject("C").AddComponent<StepCounter>();
  app->RunFrames(2);
  EXPECT_FLOAT_EQ(counter.lastDelta, 0.02f);
  app->clock().SetFixedDeltaTime(0.01f);
  int before = counter.steps;
  app->RunFrame();
  EXPECT_EQ(counter.steps - before, 2);
  EXPECT_FLOAT_EQ(counter.lastDelta, 0.01f);
  // Outside a step, deltaTime is the frame's own length again.
  EXPECT_FLOAT_EQ(app->clock().deltaTime(), 0.02f);
}

TEST(Clock, GameTimeScalesRealTimeDoesNotAndLongFramesAreCapped) {
  auto app = MakeApp(0.1f);
  app->clock().SetTimeScale(0.5f);
  app->RunFrames(10);
  EXPECT_NEAR(app->clock().unscaledTime(), 1.0, 1e-6);
  EXPECT_NEAR(app->clock().time(), 0.5, 1e-6);
  EXPECT_EQ(app->clock().frameCount(), 10);

  auto hitch = MakeApp(5.0f);
  hitch->RunFrame();
  // A 5 s frame moves game time by just a third of a second, while the unscaled delta still
  // reports all 5.
  EXPECT_NEAR(hitch->clock().time(), 1.0 / 3.0, 1e-6);
  EXPECT_FLOAT_EQ(hitch->clock().unscaledDeltaTime(), 5.0f);
}

TEST(Clock, RunSecondsRunsExactFrameCountsWithFixedSource) {
  auto app = MakeApp(1.0f / 60);
  app->RunSeconds(2.0);
  // 1/60 is not exact in binary, so rounding must neither add nor drop a frame.
  EXPECT_EQ(app->clock().frameCount(), 120);
}

}  // namespace
}  // namespace engine::testing
