/*
 * Checks the routine and event helpers against a real application stepped by a fixed time source,
 * so a number of frames stands for a known time. A test starts a routine on `owner`, runs frames,
 * then reads the target and the routine's handle. The fixture has already run one frame before a
 * test body begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/bound_event.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "helpers/EngineExtensions.h"

namespace EngineHelpers {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Owns the routines under test.
class RoutineOwner : public engine::Component {
  ENGINE_TYPE(RoutineOwner) {}
};
ENGINE_REGISTER(RoutineOwner)

struct EngineExtensionsTest : ::testing::Test {
  // Must stay the first member: `scene` and `owner` are initialised from it, in declaration order.
  engine::Application app{std::make_unique<engine::FixedTimeSource>(kFrame)};
  engine::Scene& scene = app.scene();
  RoutineOwner& owner = scene.CreateObject("Owner").AddComponent<RoutineOwner>();

  // The routines add the frame's time as they go; one frame in, it is a frame long.
  EngineExtensionsTest() { app.RunFrame(); }

  // Rises from 1 to 2 over half a second, then settles at 1.5.
  static engine::AnimationCurve Curve() {
    // The first key's slope of 2 matches the rise of (2 - 1) / 0.5. The last key, at 1 s, sets how
    // long a bounce runs.
    return engine::AnimationCurve({{0.0f, 1.0f, 2.0f, 2.0f}, {0.5f, 2.0f}, {1.0f, 1.5f}});
  }
};

TEST_F(EngineExtensionsTest, BounceFollowsTheCurveFrameByFrameAndEndsOnItsLastValue) {
  engine::Transform& panel = scene.CreateObject("Panel").transform();
  const engine::AnimationCurve curve = Curve();
  engine::RoutineHandle bounce = owner.StartRoutine(EngineExtensions::Bounce(panel, curve));
  EXPECT_EQ(panel.localScale(), glm::vec3(1.0f));  // curve(0) at once
  app.RunFrames(15);
  EXPECT_NEAR(panel.localScale().x, curve.Evaluate(15 * kFrame), 1e-4f);
  EXPECT_EQ(panel.localScale().x, panel.localScale().z);
  // 15 + 44 = 59 frames stop just short of the curve's one second; the two frames further down
  // pass it, with one to spare for rounding.
  app.RunFrames(44);
  EXPECT_TRUE(bounce.IsRunning());
  app.RunFrames(2);
  EXPECT_FALSE(bounce.IsRunning());
  EXPECT_EQ(panel.localScale(), glm::vec3(1.5f));
}

TEST_F(EngineExtensionsTest, BounceEndsQuietlyWhenItsTargetGoes) {
  engine::GameObject& panel = scene.CreateObject("Panel");
  engine::RoutineHandle bounce =
      owner.StartRoutine(EngineExtensions::Bounce(panel.transform(), Curve()));
  app.RunFrames(5);
  // Only the target goes. The owner lives on, so nothing stops the routine from outside and it has
  // to notice the loss itself.
  scene.Destroy(panel);
  app.RunFrames(3);
  EXPECT_FALSE(bounce.IsRunning());
}

TEST_F(EngineExtensionsTest, FadeScalesTheCurveAndKeepsTheColour) {
  auto& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  auto& image = engine::CreateUIObject(scene, "Image", &canvas.transform())
                    .gameObject()
                    .AddComponent<engine::Image>();
  image.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  // Falls from 1 to 0 in half a second. Scaled by 0.5, alpha starts at 0.5, and after 15 frames
  // (0.25 s) it is 0.5 * 0.5 = 0.25.
  const engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.5f, 0.0f);
  engine::RoutineHandle fade = owner.StartRoutine(EngineExtensions::Fade(image, curve, 0.5f));
  EXPECT_FLOAT_EQ(image.alpha(), 0.5f);
  app.RunFrames(15);
  EXPECT_NEAR(image.alpha(), 0.25f, 1e-4f);
  app.RunFrames(20);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(EngineExtensionsTest, DelayedActionWaitsGameTimeAndCanBeCancelled) {
  app.clock().SetTimeScale(0.5f);
  int ran = 0;
  EngineExtensions::StartRoutineWithDelay(owner, 1.0f, [&] { ++ran; });
  engine::RoutineHandle cancelled =
      EngineExtensions::StartRoutineWithDelay(owner, 1.0f, [&] { ran += 100; });
  // RunSeconds counts unscaled time. The later 0.6 s brings the total to 2.1 s, or 1.05 s of game
  // time, just past the delay.
  app.RunSeconds(1.5);
  EXPECT_EQ(ran, 0);  // 0.75 s of game time
  // Stopped part way through its wait; had it still run, `ran` would end at 101.
  cancelled.Stop();
  app.RunSeconds(0.6);
  EXPECT_EQ(ran, 1);
}

TEST_F(EngineExtensionsTest, OneShotListenerRunsOnceEvenWhenTheActionRaisesAgain) {
  engine::BoundEvent event;
  int always = 0;
  event.AddListener([&] { ++always; });
  int once = 0;
  // The first Invoke raises `always` to 1 and its nested Invoke to 2; the second outer Invoke
  // makes 3. The listener has to be gone before its action runs, or the nested Invoke would call
  // it again without end.
  EngineExtensions::AddListenerOnce(event, [&] {
    ++once;
    event.Invoke();
  });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 3);
  EXPECT_EQ(event.listenerCount(), 1u);
}

}  // namespace
}  // namespace EngineHelpers
