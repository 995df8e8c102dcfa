/*
 * Tests single tweens from start to end: timing, loops, callbacks, handles, targets, and the
 * tweens made for transforms. Most tests start a tween on the fixture's holder, step the
 * application in quarter-second frames and compare the driven value with the one worked out by
 * hand. A second group tweens the holder's transform and compares vectors and rotations within a
 * tolerance. Much of the file fixes what happens when a tween ends early, through a handle, its
 * target, its own callback or the end of the scene. The last test builds its own application with
 * a frame time that is not exact in binary.
 */
#include <cmath>

#include "engine/math/rotation.h"
#include "tween_fixture.h"

namespace engine::testing {
namespace {

// Takes the value by reference and reads it again after every frame, so the caller must pass the
// variable that the tween writes. Sample i is the value after i + 1 frames.
std::vector<float> Sample(Application& app, const float& value, int frames) {
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    app.RunFrame();
    samples.push_back(value);
  }
  return samples;
}

TEST_F(TweenTest, FloatTweenRunsToItsEndAndThenReadsInactive) {
  TweenHandle handle = TweenValue(10.0f, 1.0f);
  EXPECT_TRUE(handle.IsActive());
  EXPECT_TRUE(handle.IsPlaying());
  EXPECT_EQ(handle.Duration(), 1.0f);
  // The tween adds a quarter of 10 per frame and ends on the fourth; the fifth sample shows that
  // the value is then left alone.
  EXPECT_EQ(Sample(*app, value, 5), (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
  EXPECT_FALSE(handle.IsActive());
  EXPECT_FALSE(handle.IsPlaying());
  EXPECT_FALSE(tweens.IsTweening(holder));
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  tweens.To(
      holder, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
  // Half of the second has passed, and OutQuad at 0.5 is 1 - 0.5^2 = 0.75. A linear default would
  // give 0.5.
  app->RunFrames(2);
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  TweenValue(10.0f, 1.0f).SetDelay(0.5f);
  app->RunFrame();
  EXPECT_EQ(value, 0.0f);
  value = 6.0f;  // changed while the tween waits
  // The 0.5 s delay runs out exactly at this frame's end, so the tween takes 6 as its start with
  // no progress made.
  app->RunFrame();
  EXPECT_EQ(value, 6.0f);
  // Half of the way from 6 to 10 is 8; a start value taken at creation would give 5.
  app->RunFrames(2);
  EXPECT_EQ(value, 8.0f);
}

TEST_F(TweenTest, TimeLeftOverFromTheDelayCountsAsPlayed) {
  TweenValue(10.0f, 1.0f).SetDelay(0.125f);
  // The frame lasts 0.25 s and the delay 0.125 s. The remaining 0.125 s is played at once: 10 *
  // 0.125 = 1.25.
  app->RunFrame();
  EXPECT_FLOAT_EQ(value, 1.25f);
}

TEST_F(TweenTest, RelativeAndFromTweens) {
  value = 2.0f;
  // A relative end is added to the start value: 2 + 3 = 5.
  TweenValue(3.0f, 1.0f).SetRelative();
  app->RunFrames(4);
  EXPECT_EQ(value, 5.0f);

  value = 1.0f;
  TweenValue(9.0f, 1.0f).From();
  // The tween runs from 9 to 1, so after a quarter it stands at 9 - 8 * 0.25 = 7.
  app->RunFrame();
  EXPECT_EQ(value, 7.0f);  // from 9 back to the value at the start
  app->RunFrames(3);
  EXPECT_EQ(value, 1.0f);

  value = 1.0f;
  TweenValue(4.0f, 1.0f).From().SetRelative();
  // From 1 + 4 = 5 back to 1, a quarter of the way is 5 - 4 * 0.25 = 4.
  app->RunFrame();
  EXPECT_EQ(value, 4.0f);  // from 1 + 4
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
  struct Case {
    float timeScale;
    float gameValue;
    float realValue;
  };
  // Two frames are 0.5 s of real time. At time scale 0.5 the game tween sees 0.25 s and reaches
  // 2.5, while the real-time one reaches 5 in every case.
  for (const Case& c : {Case{1.0f, 5.0f, 5.0f}, Case{0.5f, 2.5f, 5.0f}, Case{0.0f, 0.0f, 5.0f}}) {
    float game = 0.0f;
    float real = 0.0f;
    scene.clock().SetTimeScale(c.timeScale);
    tweens
        .To(
            holder, [&] { return game; }, [&](float v) { game = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To(
            holder, [&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetRealTime();
    app->RunFrames(2);
    EXPECT_EQ(game, c.gameValue) << "time scale " << c.timeScale;
    EXPECT_EQ(real, c.realValue) << "time scale " << c.timeScale;
    // The lambdas refer to locals of this loop body, and the tweens are only half done, so they
    // must be killed before those locals go out of scope.
    tweens.KillAll();
  }
}

TEST_F(TweenTest, TimeScaleOfOneTween) {
  TweenValue(10.0f, 1.0f).SetTimeScale(2.0f);
  // The frame counts double for this tween: 0.25 * 2 = 0.5 of its second.
  app->RunFrame();
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
  TweenHandle handle = TweenValue(10.0f, 1.0f);
  app->RunFrame();
  handle.Pause();
  EXPECT_TRUE(handle.IsActive());
  EXPECT_FALSE(handle.IsPlaying());
  app->RunFrames(3);
  EXPECT_EQ(value, 2.5f);
  handle.Play();
  // The three paused frames are not made up for: one more frame moves the value on by just 2.5.
  app->RunFrame();
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    std::vector<float> samples;  // every half second
  };
  // A sample that falls on a loop boundary already belongs to the next loop. That is why Restart
  // reads 0 after 1 s and 10 only at the very end. Incremental starts each loop where the last one
  // ended, so three loops reach 30.
  const Case cases[] = {
      {LoopType::Restart, 2, {5.0f, 0.0f, 5.0f, 10.0f, 10.0f}},
      {LoopType::Yoyo, 2, {5.0f, 10.0f, 5.0f, 0.0f, 0.0f}},  // an even count ends at the start
      {LoopType::Yoyo, 3, {5.0f, 10.0f, 5.0f, 0.0f, 5.0f, 10.0f, 10.0f}},
      {LoopType::Incremental, 3, {5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 30.0f}},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    int steps = 0;
    int completions = 0;
    TweenValue(10.0f, 1.0f)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    std::vector<float> samples;
    // Each list holds one sample more than its tween needs, so the tween has ended before the
    // counters it refers to go out of scope.
    for (size_t i = 0; i < c.samples.size(); ++i) {
      app->RunFrames(2);
      samples.push_back(value);
    }
    EXPECT_EQ(samples, c.samples) << EnumName(c.type) << " x" << c.loops;
    EXPECT_EQ(steps, c.loops) << EnumName(c.type);
    EXPECT_EQ(completions, 1) << EnumName(c.type);
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  int steps = 0;
  TweenHandle handle = TweenValue(10.0f, 0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
  // 41 frames are 10.25 s: twenty whole loops of 0.5 s and half of the next, which leaves the
  // value at 5.
  app->RunFrames(41);
  EXPECT_TRUE(handle.IsActive());
  EXPECT_EQ(steps, 20);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, SeveralLoopsPassedInOneFrameEachReportTheirEnd) {
  int steps = 0;
  TweenValue(10.0f, 0.125f).SetLoops(4).OnStepComplete([&] { ++steps; });
  // One frame of 0.25 s covers two loops of 0.125 s, and both ends are reported rather than merged
  // into one.
  app->RunFrame();
  EXPECT_EQ(steps, 2);
  app->RunFrame();
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(value, 10.0f);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
  TweenValue(1.0f, 0.5f)
      .SetLoops(2)
      .OnStart(Note("start"))
      .OnUpdate(Note("update"))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  // Each loop takes two frames, so the tween ends on the fourth and the fifth adds nothing. On a
  // frame that ends a loop the update comes before the step, and the kill callback follows the
  // completion.
  app->RunFrames(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"start", "update", "update", "step", "update",
                                               "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, KillStopsWithoutCompletion) {
  TweenHandle handle = TweenValue(10.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
  app->RunFrame();
  handle.Kill();
  EXPECT_FALSE(handle.IsActive());
  app->RunFrames(4);
  // Killing leaves the value where the last frame put it, neither at the end nor back at the
  // start.
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
  handle.Kill();  // an ended handle is inert
  handle.Complete();
  EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndCompletesOnce) {
  TweenHandle handle = TweenValue(10.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
  // The callback refers to the handle, so it is attached in a separate statement, once the handle
  // exists.
  handle.OnComplete([&] {
    journal.push_back("complete");
    handle.Complete();  // completing again from inside changes nothing
    tweens.Kill(holder, true);
  });
  app->RunFrame();
  handle.Complete();
  // Three yoyo loops end on the far side, so completing jumps over all of them to 10. An even
  // count would end at 0.
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(handle.IsActive());
  handle.Complete();
  app->RunFrames(4);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, KillWithCompleteOfAWaitingTweenTakesItsStartAndEnds) {
  value = 4.0f;
  // The tween is killed before any frame has run, with 5 s of delay ahead. Completing must
  // therefore take the start value now: 4 + 2 = 6.
  TweenValue(2.0f, 1.0f).SetDelay(5.0f).SetRelative().OnComplete(Note("complete")).Kill(true);
  EXPECT_EQ(value, 6.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
  TweenHandle handle = TweenValue(10.0f, 1.0f).SetLoops(-1, LoopType::Incremental);
  app->RunFrames(5);  // 1.25 s: in the second loop
  // An endless tween has no last loop to jump to, so it finishes the one in progress. The second
  // loop runs from 10 to 20.
  handle.Complete();
  EXPECT_EQ(value, 20.0f);
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  GameObject& other = scene.CreateObject("Other");
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  tweens
      .To(
          holder, [&] { return a; }, [&](float v) { a = v; }, 10.0f, 1.0f)
      .OnComplete(Note("a"));
  tweens
      .To(
          holder, [&] { return b; }, [&](float v) { b = v; }, 10.0f, 1.0f)
      .OnComplete(Note("b"));
  tweens
      .To(
          other, [&] { return c; }, [&](float v) { c = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear);
  app->RunFrame();
  EXPECT_TRUE(tweens.IsTweening(holder));
  // The count covers both tweens on the holder, and a second kill finds none. The tween on the
  // other object plays on and reaches 5 after two frames.
  EXPECT_EQ(tweens.Kill(holder), 2);
  EXPECT_FALSE(tweens.IsTweening(holder));
  EXPECT_EQ(tweens.Kill(holder), 0);
  app->RunFrame();
  EXPECT_EQ(c, 5.0f);
  EXPECT_TRUE(journal.empty());

  tweens
      .To(
          holder, [&] { return a; }, [&](float v) { a = v; }, 20.0f, 1.0f)
      .OnComplete(Note("a"));
  // No frame has run since this tween started; completing it still carries the value to 20 and
  // reports it.
  EXPECT_EQ(tweens.Kill(holder, true), 1);
  EXPECT_EQ(a, 20.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
  // The one left is the tween on the other object.
  EXPECT_EQ(tweens.KillAll(), 1);
  EXPECT_EQ(tweens.activeCount(), 0);
}

// A bare component with one float to drive, so that tweens can be keyed to a component rather than
// to a game object.
struct Glow : Component {
  ENGINE_TYPE(Glow) {}
  float alpha = 1.0f;
};

TEST_F(TweenTest, DestroyedTargetDropsItsTweensSilently) {
  // The parent is what gets destroyed, while the tweens are keyed to the child's transform and to
  // a component on the child. They must be dropped although nobody destroys their targets
  // directly.
  GameObject& object = scene.CreateObject("Doomed");
  GameObject& child = scene.CreateObject("Child", &object.transform());
  Glow& glow = child.AddComponent<Glow>();
  TweenHandle move = tweens.Move(child.transform(), glm::vec3(1, 0, 0), 1.0f)
                         .OnUpdate(Note("move update"))
                         .OnComplete(Note("move complete"))
                         .OnKill(Note("move kill"));
  TweenHandle fade =
      tweens
          .To(
              glow, [&] { return glow.alpha; }, [&](float v) { glow.alpha = v; }, 0.0f, 1.0f)
          .OnKill(Note("fade kill"));
  // The delayed call is given a target afterwards, so it goes with the component too and its
  // callback never fires.
  TweenHandle call = tweens.DelayedCall(0.5f, Note("call")).SetTarget(glow);
  app->RunFrame();
  // Drops the update noted in the first frame, so that whatever appears later comes from the
  // destruction.
  journal.clear();
  scene.Destroy(object);  // marks the tree now, frees it at the end of the frame
  EXPECT_TRUE(move.IsActive());
  move.Complete();  // the target is going away: no completion either
  // The setters write through references into the destroyed component, so the tweens must be gone
  // before they could run again.
  app->RunFrame();
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(call.IsActive());
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, DestroyedComponentTargetDropsItsTweens) {
  Glow& glow = holder.AddComponent<Glow>();
  TweenHandle fade =
      tweens
          .To(
              glow, [&] { return glow.alpha; }, [&](float v) { glow.alpha = v; }, 0.0f, 1.0f)
          .SetEase(Ease::Linear);
  TweenHandle own = TweenValue(10.0f, 1.0f);
  app->RunFrame();
  scene.Destroy(glow);
  app->RunFrames(2);
  EXPECT_FALSE(fade.IsActive());
  // Destroying a component ends only the tweens keyed to it. The holder's own tween has played
  // three frames by now: 7.5.
  EXPECT_TRUE(own.IsActive());  // the object itself lives on
  EXPECT_EQ(value, 7.5f);
}

TEST_F(TweenTest, HandleOfAnEndedTweenNeverReachesTheSlotsNextTween) {
  TweenHandle first = TweenValue(1.0f, 0.25f);
  // The tween lasts exactly one frame, so its handle is stale from here on.
  app->RunFrame();
  EXPECT_FALSE(first.IsActive());
  TweenHandle second = TweenValue(10.0f, 1.0f);  // reuses the freed slot
  first.Kill();
  first.Pause();
  // The callback must not be attached to the new tween, or "wrong" would appear in the journal
  // when that one completes.
  first.OnComplete(Note("wrong"));
  EXPECT_TRUE(second.IsPlaying());
  app->RunFrames(4);
  EXPECT_EQ(value, 10.0f);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, HandleOutlivingTheSceneReadsInactive) {
  TweenHandle handle = TweenValue(1.0f, 10.0f);
  // Destroys the scene and the tween system with it. The fixture's references into them are dead
  // from here on, so only the handle is used below.
  app.reset();
  EXPECT_FALSE(handle.IsActive());
  handle.Kill();
  handle.SetEase(Ease::InQuad);
}

TEST_F(TweenTest, CallbacksMayKillStartAndCompleteTweensMidWalk) {
  float later = 0.0f;
  float started = 0.0f;
  // Both handles are declared first because the callback refers to them before the victim is
  // assigned.
  TweenHandle victim;
  TweenHandle spawned;
  TweenValue(10.0f, 1.0f).OnUpdate([&] {
    // After the first run the victim is inactive, so the replacement is started only once.
    if (victim.IsActive()) {
      victim.Kill();
      spawned = tweens
                    .To(
                        holder, [&] { return started; }, [&](float v) { started = v; }, 4.0f, 1.0f)
                    .SetEase(Ease::Linear);
    }
  });
  victim = tweens
               .To(
                   holder, [&] { return later; }, [&](float v) { later = v; }, 10.0f, 1.0f)
               .OnUpdate(Note("victim update"));
  app->RunFrame();
  EXPECT_EQ(later, 0.0f);    // killed before its turn in the same walk
  EXPECT_EQ(started, 0.0f);  // a tween started during the walk first runs next frame
  // The new tween plays its first frame here: a quarter of the way to 4 is 1.
  app->RunFrame();
  EXPECT_EQ(started, 1.0f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(TweenTest, TweenMayKillItselfFromItsOwnUpdate) {
  TweenHandle handle = TweenValue(10.0f, 1.0f);
  int updates = 0;
  handle.OnUpdate([&] {
    ++updates;
    handle.Kill();
  });
  handle.OnComplete(Note("complete")).OnKill(Note("kill"));
  // The value is written before the update callback runs, so the killed tween keeps the 2.5 of
  // that frame. The later frames neither move it nor call the callback again.
  app->RunFrames(4);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenTest, TweenMayCompleteItselfFromItsOwnUpdate) {
  TweenHandle handle = TweenValue(10.0f, 1.0f);
  int updates = 0;
  handle.OnUpdate([&] {
    ++updates;
    handle.Complete();
  });
  handle.OnComplete(Note("complete")).OnKill(Note("kill"));
  // Completing from inside the update sets the end value without a second update, and the end is
  // still reported once, in the usual order.
  app->RunFrames(4);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(value, 10.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameTarget) {
  TweenValue(10.0f, 0.5f).OnComplete([&] {
    EXPECT_EQ(tweens.Kill(holder), 0);  // the finishing tween is no longer counted
    // The new tween runs from the 10 just reached back to 0, so one frame of its 0.5 s brings it
    // to 5.
    TweenValue(0.0f, 0.5f);
  });
  app->RunFrames(2);
  EXPECT_EQ(value, 10.0f);
  app->RunFrame();
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, DelayedCallsOnGameAndRealTime) {
  // At half speed a game-time delay of 0.5 s takes 1 s, or four frames, while the real-time call
  // is due after two.
  scene.clock().SetTimeScale(0.5f);
  tweens.DelayedCall(0.5f, Note("game"));
  tweens.DelayedCall(0.5f, Note("real"), true);
  TweenHandle killed = tweens.DelayedCall(0.25f, Note("killed"));
  killed.Kill();
  app->RunFrame();
  EXPECT_TRUE(journal.empty());
  app->RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"real"}));
  app->RunFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"real", "game"}));

  TweenHandle early = tweens.DelayedCall(10.0f, Note("early"));
  // Completing a waiting call runs its callback at once instead of dropping it.
  early.Complete();
  EXPECT_EQ(journal.back(), "early");
  EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, VectorAndColourTweens) {
  glm::vec2 offset(0.0f);
  glm::vec3 point(0.0f);
  Color tint = Color::White();
  Color fading(0.2f, 0.4f, 0.6f, 1.0f);
  tweens
      .To(
          holder, [&] { return offset; }, [&](glm::vec2 v) { offset = v; }, glm::vec2(4, 8), 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .To(
          holder, [&] { return point; }, [&](glm::vec3 v) { point = v; }, glm::vec3(4, 0, -4), 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .To(
          holder, [&] { return tint; }, [&](Color v) { tint = v; }, Color::Clear(), 1.0f)
      .SetEase(Ease::Linear);
  tweens
      .Fade(
          holder, [&] { return fading; }, [&](Color v) { fading = v; }, 0.0f, 1.0f)
      .SetEase(Ease::Linear);
  // Half-way: white and clear meet at 0.5 in all four channels, alpha included.
  app->RunFrames(2);
  EXPECT_EQ(offset, glm::vec2(2, 4));
  EXPECT_EQ(point, glm::vec3(2, 0, -2));
  EXPECT_EQ(tint, Color(0.5f, 0.5f, 0.5f, 0.5f));
  fading.r = 0.9f;  // a colour change during a fade is kept
  app->RunFrame();
  // Only alpha is driven: after 0.75 s it is down to 0.25, while the red set from outside stays at
  // 0.9.
  EXPECT_EQ(fading, Color(0.9f, 0.4f, 0.6f, 0.25f));
}

TEST_F(TweenTest, AuthoredCurveShapesTheTween) {
  // Rises to 1 at mid-way and falls back: a time scale dips to the end value and returns.
  AnimationCurve dip;
  dip.AddKey(0.0f, 0.0f, 2.0f, 2.0f);
  dip.AddKey(0.5f, 1.0f);
  dip.AddKey(1.0f, 0.0f, -2.0f, -2.0f);
  Clock& clock = scene.clock();
  int completions = 0;
  // This tween drives the very clock that times game-time tweens, so it runs on real time;
  // otherwise it would slow itself down as the scale falls. It is started without a target.
  tweens.To([&] { return clock.timeScale(); }, [&](float s) { clock.SetTimeScale(s); }, 0.2f, 1.0f)
      .SetEase(dip)
      .SetRealTime()
      .OnComplete([&] { ++completions; });
  app->RunFrames(2);
  EXPECT_FLOAT_EQ(clock.timeScale(), 0.2f);
  // The curve is back at 0 when the tween ends, so completion leaves the scale at its start value
  // of 1, not at the end value of 0.2.
  app->RunFrames(2);
  EXPECT_FLOAT_EQ(clock.timeScale(), 1.0f);
  EXPECT_EQ(completions, 1);
}

// Adds a short name for the holder's transform. The base class has already created the holder when
// this reference is bound.
class TransformTweenTest : public TweenTest {
 protected:
  Transform& transform = holder.transform();
};

TEST_F(TransformTweenTest, MoveInWorldAndLocalSpace) {
  GameObject& parent = scene.CreateObject("Parent");
  parent.transform().SetPosition(glm::vec3(10, 0, 0));
  transform.SetParent(&parent.transform(), false);
  // The target is in world space. With the parent at x = 10 it is (0, 4, 0) locally, so half-way
  // the local position is (0, 2, 0).
  tweens.Move(transform, glm::vec3(10, 4, 0), 1.0f).SetEase(Ease::Linear);
  app->RunFrames(2);
  EXPECT_TRUE(VecNear(transform.localPosition(), glm::vec3(0, 2, 0)));
  app->RunFrames(2);
  EXPECT_TRUE(VecNear(transform.position(), glm::vec3(10, 4, 0)));

  // This target is in the parent's space, so the world position ends at 10 + 2 = 12 on x.
  tweens.LocalMove(transform, glm::vec3(2, 0, 0), 1.0f).SetEase(Ease::Linear);
  app->RunFrames(4);
  EXPECT_TRUE(VecNear(transform.position(), glm::vec3(12, 0, 0)));
}

TEST_F(TransformTweenTest, ScaleToAVectorOrUniformly) {
  transform.SetLocalScale(glm::vec3(0.0f));
  tweens.Scale(transform, 1.0f, 1.0f).SetEase(Ease::Linear);
  app->RunFrames(2);
  EXPECT_TRUE(VecNear(transform.localScale(), glm::vec3(0.5f)));
  app->RunFrames(2);
  // Relative scaling adds rather than multiplies: (1, 1, 1) + (1, 3, 1) = (2, 4, 2).
  tweens.Scale(transform, glm::vec3(1, 3, 1), 0.5f).SetRelative();
  app->RunFrames(2);
  EXPECT_TRUE(VecNear(transform.localScale(), glm::vec3(2, 4, 2)));
}

TEST_F(TransformTweenTest, RotateToTakesTheShortWay) {
  tweens.Rotate(transform, glm::vec3(0, 270, 0), 1.0f).SetEase(Ease::Linear);
  // 270 degrees is the same orientation as -90, so the shorter way is a quarter turn backwards and
  // its middle is -45.
  app->RunFrames(2);
  EXPECT_TRUE(
      VecNear(transform.forward(), FromEulerDegrees(glm::vec3(0, -45, 0)) * glm::vec3(0, 0, 1)));
  app->RunFrames(2);
  EXPECT_TRUE(VecNear(transform.forward(), glm::vec3(-1, 0, 0)));
}

TEST_F(TransformTweenTest, RotateByTurnsAllTheWayRound) {
  tweens.RotateBy(transform, glm::vec3(0, 360, 0), 1.0f).SetEase(Ease::Linear);
  // A full turn ends in the orientation it started from, so the end alone would not tell it from
  // standing still. The quarter-turn samples do: the forward axis goes from +z to +x, -z, -x and
  // back.
  const glm::vec3 expected[] = {{1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 0, 1}};
  for (const glm::vec3& forward : expected) {
    app->RunFrame();
    EXPECT_TRUE(VecNear(transform.forward(), forward));
  }
}

TEST_F(TransformTweenTest, IncrementalSpinKeepsGrowing) {
  GameObject& parent = scene.CreateObject("Parent");
  // The tilted parent would show up in the result if the turn were applied in world space instead
  // of the local one.
  parent.transform().SetEulerAngles(glm::vec3(0, 0, 90));
  transform.SetParent(&parent.transform(), false);
  int loops = 0;
  tweens.LocalRotateBy(transform, glm::vec3(0, 90, 0), 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental)
      .OnStepComplete([&] { ++loops; });
  // Each loop turns 90 degrees in four frames, 22.5 per frame. Forty frames make ten loops and 900
  // degrees, well past a full turn.
  for (int quarter = 1; quarter <= 40; ++quarter) {
    app->RunFrame();
    const glm::quat expected = FromEulerDegrees(glm::vec3(0, 22.5f * quarter, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_LT(1.0f - std::abs(glm::dot(transform.localRotation(), expected)), 1e-5f) << quarter;
  }
  EXPECT_EQ(loops, 10);
}

TEST_F(TransformTweenTest, IncrementalRotateToKeepsTurningByTheSameStep) {
  tweens.LocalRotate(transform, glm::vec3(0, 30, 0), 1.0f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  // At 30 degrees per loop, 5.5 s give 5.5 * 30 = 165.
  app->RunFrames(22);  // five and a half loops: 165 degrees
  const glm::quat expected = FromEulerDegrees(glm::vec3(0, 165, 0));
  EXPECT_LT(1.0f - std::abs(glm::dot(transform.localRotation(), expected)), 1e-5f);
}

TEST_F(TransformTweenTest, PunchesShakeAndReturnToTheStart) {
  transform.SetLocalPosition(glm::vec3(1, 2, 3));
  float farthest = 0.0f;
  float lowest = 0.0f;
  // The three punches can run together because they drive separate parts of the transform:
  // position, scale and rotation. The extremes are gathered in the update callback, once per
  // frame.
  tweens.PunchPosition(transform, glm::vec3(0, 1, 0), 4.0f, 2, 0.0f).OnUpdate([&] {
    farthest = std::max(farthest, transform.localPosition().y - 2.0f);
    lowest = std::min(lowest, transform.localPosition().y - 2.0f);
  });
  tweens.PunchScale(transform, glm::vec3(0.5f), 4.0f, 3);
  tweens.PunchRotation(transform, glm::vec3(0, 0, 30), 4.0f, 4);
  // Four frames are 1 s of the 4 s, so the scale is still swinging here; the twelve frames after
  // that finish all three.
  app->RunFrames(4);
  EXPECT_GT(glm::length(transform.localScale() - glm::vec3(1.0f)), 0.01f);
  app->RunFrames(12);
  EXPECT_GT(farthest, 0.5f);
  EXPECT_EQ(lowest, 0.0f);  // no elasticity: never past the start
  // Position and scale must return exactly to their start, with no drift left over. For the
  // rotation, w near 1 or -1 means no turn.
  EXPECT_EQ(transform.localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(transform.localScale(), glm::vec3(1.0f));
  EXPECT_LT(1.0f - std::abs(transform.localRotation().w), 1e-6f);
}

}  // namespace
}  // namespace engine::testing

namespace engine {
namespace {

TEST(TweenEndValues, ATweenEndsExactlyOnItsEndValue) {
  // A frame of 0.1 s has no exact binary form, so the frame times do not add up cleanly to 0.5 s.
  Application app(std::make_unique<FixedTimeSource>(0.1f));
  auto& object = app.scene().CreateObject("A");
  float value = 1.0f;
  app.scene().GetSystem<Tweens>().To(
      object, [&] { return value; }, [&](float v) { value = v; }, 0.2f, 0.5f);
  app.RunFrames(8);
  // The comparison is exact on purpose. In floats, 1 + (0.2 - 1) can miss 0.2 by a rounding step,
  // so the last write has to be the end value itself.
  EXPECT_EQ(value, 0.2f);
}

}  // namespace
}  // namespace engine
