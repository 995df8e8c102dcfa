/*
 * Tests sequences: tweens, gaps and callbacks laid out on one timeline that the sequence plays as
 * a single tween. Each test builds a timeline, runs quarter-second frames through the application
 * and compares the driven floats and the journal of callbacks. Together they fix where each step
 * lands, how loops and completion treat the children, and how a kill or a destroyed target ends
 * the whole timeline. They also fix that a sequence takes no more steps once it has started.
 */
#include "engine/core/log.h"
#include "tween_fixture.h"

namespace engine::testing {
namespace {

class SequenceTest : public TweenTest {
 protected:
  // The driven values start at 0 and mostly run to 10, so a linear tween's value is ten times its
  // progress.
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;

  TweenHandle Linear(Object& target, float& field, float end, float duration) {
    return tweens
        .To(
            target, [&field] { return field; }, [&field](float v) { field = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  TweenHandle Linear(float& field, float end, float duration) {
    return Linear(holder, field, end, duration);
  }
  // Notes the name with the frame it happened in.
  TweenCallback Stamp(std::string name) {
    // The frame count is read when the callback fires, not when it is made, so "a@4" means the end
    // of a second at four frames each.
    return [this, name = std::move(name)] {
      journal.push_back(name + "@" + std::to_string(scene.clock().frameCount()));
    };
  }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTiming) {
  // The steps land at: a 0 to 1, b 0 to 0.5, a gap until 1.5, the callback at 1.5, c 1.5 to 2.5.
  // Insert takes an absolute time, so d runs from 0.25 to 0.5 and does not lengthen the sequence.
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(a, 10.0f, 1.0f).OnComplete(Stamp("a")))
      .Join(Linear(b, 10.0f, 0.5f).OnComplete(Stamp("b")))
      .AppendInterval(0.5f)
      .AppendCallback(Stamp("callback"))
      .Append(Linear(c, 10.0f, 1.0f).OnComplete(Stamp("c")))
      .Insert(0.25f, Linear(d, 10.0f, 0.25f).OnComplete(Stamp("d")));
  sequence.OnComplete(Stamp("sequence"));
  EXPECT_EQ(sequence.Duration(), 2.5f);

  app->RunFrame();
  EXPECT_EQ(a, 2.5f);
  EXPECT_EQ(b, 5.0f);
  // d begins exactly at the end of this frame, so it has made no progress yet.
  EXPECT_EQ(d, 0.0f);
  app->RunFrame();
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(d, 10.0f);
  app->RunFrames(6);  // 2.0 s
  EXPECT_EQ(c, 5.0f);
  app->RunFrames(3);
  EXPECT_EQ(c, 10.0f);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(journal,
            (std::vector<std::string>{"b@2", "d@2", "a@4", "callback@6", "c@10", "sequence@10"}));
}

TEST_F(SequenceTest, ALongFramePlaysChildrenInTimeOrder) {
  // Each step starts from where the previous one on the same value ended.
  tweens.Sequence()
      .Append(TweenValue(10.0f, 0.1f))
      .Append(TweenValue(20.0f, 0.1f))
      .Append(TweenValue(30.0f, 0.1f));
  // One frame of 0.25 s passes the first two steps and half of the third: 20 + (30 - 20) / 2 = 25.
  // Had every step taken its start value up front, the third would run from 0 and give 15.
  app->RunFrame();
  EXPECT_NEAR(value, 25.0f, 1e-4f);
  app->RunFrame();
  EXPECT_EQ(value, 30.0f);
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
  SequenceHandle sequence = tweens.Sequence();
  // Each prepend shifts what is already there: a moves to 0.5, then to 1.0. The result is b from 0
  // to 0.5, a gap, and a from 1 to 2.
  sequence.Append(Linear(a, 10.0f, 1.0f)).PrependInterval(0.5f).Prepend(Linear(b, 10.0f, 0.5f));
  EXPECT_EQ(sequence.Duration(), 2.0f);
  app->RunFrames(2);
  EXPECT_EQ(b, 10.0f);
  EXPECT_EQ(a, 0.0f);
  app->RunFrames(4);
  EXPECT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindTheChildren) {
  tweens.Sequence()
      .Append(Linear(a, 10.0f, 1.0f))
      .Append(Linear(b, 10.0f, 1.0f))
      .SetLoops(2, LoopType::Restart);
  app->RunFrames(10);  // 2.5 s: half a second into the second loop
  EXPECT_EQ(a, 5.0f);
  // b reached 10 in the first loop, so reading 0 here shows that the restart put it back although
  // its turn has not come again.
  EXPECT_EQ(b, 0.0f);
  app->RunFrames(6);
  EXPECT_EQ(a, 10.0f);
  EXPECT_EQ(b, 10.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndAnEvenCountEndsAtTheStart) {
  int steps = 0;
  int callbacks = 0;
  TweenHandle sequence = tweens.Sequence()
                             .Append(Linear(a, 10.0f, 1.0f))
                             .AppendCallback([&] { ++callbacks; })
                             .Append(Linear(b, 10.0f, 1.0f))
                             .SetLoops(2, LoopType::Yoyo)
                             .OnStepComplete([&] { ++steps; })
                             .OnComplete(Note("complete"));
  app->RunFrames(10);  // 2.5 s: going back, half a second from the end
  EXPECT_EQ(a, 10.0f);
  EXPECT_EQ(b, 5.0f);
  // At 3.5 s the timeline stands at 4 - 3.5 = 0.5 s, so b is back at its start and a is half
  // undone.
  app->RunFrames(4);  // 3.5 s
  EXPECT_EQ(a, 5.0f);
  EXPECT_EQ(b, 0.0f);
  app->RunFrames(2);
  EXPECT_EQ(a, 0.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(callbacks, 1);  // callbacks fire going forwards only
  EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, KillByAChildsTargetOrTheSequencesOwnTarget) {
  GameObject& other = scene.CreateObject("Other");
  TweenHandle child = Linear(other, a, 10.0f, 1.0f);
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(b, 10.0f, 1.0f)).Append(child).OnComplete(Note("complete"));
  app->RunFrame();
  EXPECT_TRUE(tweens.IsTweening(other));
  // Killing by the target of one child ends the whole sequence, and the count is 1 because the
  // sequence is counted, not its children.
  EXPECT_EQ(tweens.Kill(other), 1);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(child.IsActive());

  GameObject& owner = scene.CreateObject("Owner");
  SequenceHandle owned = tweens.Sequence();
  owned.Append(Linear(c, 10.0f, 1.0f)).SetTarget(owner);
  // The child is keyed to the holder, so this kill finds the sequence by the target set on the
  // sequence itself.
  EXPECT_EQ(tweens.Kill(owner), 1);
  EXPECT_FALSE(owned.IsActive());
  app->RunFrames(8);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, AChildsDestroyedTargetEndsTheSequenceSilently) {
  GameObject& other = scene.CreateObject("Other");
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(a, 10.0f, 1.0f))
      .Append(Linear(other, b, 10.0f, 1.0f))
      .AppendCallback(Note("callback"))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  app->RunFrame();
  // The destroyed target belongs to the second step, which has not begun. The sequence still ends
  // at once, leaving a where the first frame put it and firing neither the complete nor the kill
  // callback.
  scene.Destroy(other);
  app->RunFrames(10);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(a, 2.5f);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsTheRestOfTheTimeline) {
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(a, 10.0f, 0.5f))
      .AppendCallback([&] { sequence.Kill(); })
      .Join(Linear(b, 10.0f, 0.5f))
      .OnComplete(Note("complete"))
      .OnKill(Note("kill"));
  app->RunFrames(6);
  EXPECT_EQ(a, 10.0f);
  EXPECT_EQ(b, 0.0f);  // starts at the same time as the callback, after it
  EXPECT_EQ(journal, (std::vector<std::string>{"kill"}));
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineOnce) {
  int callbacks = 0;
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(a, 10.0f, 1.0f))
      .AppendCallback([&] { ++callbacks; })
      .Append(Linear(b, 10.0f, 1.0f))
      .OnComplete(Note("complete"));
  app->RunFrame();
  // Completing after 0.25 s still plays what is left: both children reach their ends and the
  // callback between them fires once.
  sequence.Complete();
  EXPECT_EQ(a, 10.0f);
  EXPECT_EQ(b, 10.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"complete"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
  TweenHandle child = Linear(a, 10.0f, 1.0f);
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(child).SetDelay(0.5f);
  // Once appended, the child ignores its own handle. It stays active but is not counted
  // separately, so the active count below is 1.
  child.Kill();
  child.Pause();
  EXPECT_TRUE(child.IsActive());
  EXPECT_EQ(tweens.activeCount(), 1);
  // After 1 s, of which 0.5 s is the sequence's delay, the child has played half of its second.
  app->RunFrames(4);
  EXPECT_EQ(a, 5.0f);
  app->RunFrames(2);
  EXPECT_EQ(a, 10.0f);
  EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, RealTimeSequenceRunsWhileTheGameIsStopped) {
  scene.clock().SetTimeScale(0.0f);
  tweens.Sequence().AppendInterval(0.25f).Append(Linear(a, 10.0f, 0.5f)).SetRealTime();
  // Half a second of real time passes: 0.25 s of gap, then half of the 0.5 s tween.
  app->RunFrames(2);
  EXPECT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, RefusesChangesOnceStartedAndTweensThatCannotJoin) {
  std::vector<std::string> warnings;
  // The sink holds a reference to the local list, so it is reset before the test returns.
  SetLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  SequenceHandle sequence = tweens.Sequence();
  sequence.Append(Linear(a, 10.0f, 1.0f));
  app->RunFrame();
  TweenHandle late = Linear(b, 10.0f, 1.0f);
  sequence.Append(late);
  sequence.AppendCallback(Note("late callback"));
  // Each refused step logs one warning and leaves the sequence as it was.
  EXPECT_EQ(warnings.size(), 2u);

  SequenceHandle other = tweens.Sequence();
  other.Append(late);      // not started yet, so it joins
  other.Append(sequence);  // sequences do not nest
  app->RunFrame();
  TweenHandle running = Linear(c, 10.0f, 1.0f);
  app->RunFrame();
  other.Append(running);  // already started
  EXPECT_EQ(warnings.size(), 4u);
  ResetLogSink();
  // This is the fifth frame in all. `other` has then run for 1 s, so b is done; `running` began
  // two frames after the first and has played 0.75 s. The refused callback never reaches the
  // journal.
  app->RunFrames(2);
  EXPECT_EQ(b, 10.0f);  // `late` played in `other`
  EXPECT_EQ(c, 7.5f);   // `running` went on by itself
  EXPECT_EQ(a, 10.0f);
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace engine::testing
