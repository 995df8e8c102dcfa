/*
 * Starts coroutine routines on a component and checks in which frame, and in what order, each part
 * of them runs. The routines write text and frame number into the component's log, which the tests
 * compare as a whole, so an extra or missing resumption shows up too. Most tests run one frame
 * first, and StartRoutine runs a routine at once up to its first wait, so the first entries carry
 * frame 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace engine {
namespace {

// A component whose routines write what they reach, with the frame it happened in.
class Runner : public Component {
  ENGINE_TYPE(Runner) {}

  std::vector<std::string> log;
  // The condition polled by WaitUntil in Waits; a test sets it between frames.
  bool ready = false;

  void Note(const std::string& what) {
    log.push_back(what + "@" + std::to_string(clock().frameCount()));
  }

  Routine Waits() {
    Note("begin");
    co_await NextFrame();
    Note("next");
    co_await WaitSeconds(0.1);
    Note("seconds");
    co_await WaitUntil([this] { return ready; });
    Note("until");
    co_await EndOfFrame();
    Note("end");
  }
  // With 0 frames this never suspends, so it begins and ends inside the caller's own step.
  Routine Child(int frames) {
    Note("child-begin");
    for (int i = 0; i < frames; ++i)
      co_await NextFrame();
    Note("child-end");
  }
  Routine Parent() {
    co_await Child(2);
    Note("parent-after-child");
    co_await Child(0);
    Note("parent-after-instant-child");
  }
  // The name is taken by value because the coroutine keeps its parameters across waits. A
  // reference to a temporary string would dangle after the first one.
  Routine Forever(std::string name) {
    for (;;) {
      Note(name);
      co_await NextFrame();
    }
  }
  // Waits in real time only; the game-time counterpart is the lambda in the slow-motion test.
  Routine GameAndRealWaits() {
    co_await WaitRealSeconds(0.2);
    Note("real");
  }
  // The handle is filled in only after StartRoutine returns, so the first wait must come before
  // self is used.
  Routine StopsItself(RoutineHandle* self) {
    co_await NextFrame();
    Note("before");
    self->Stop();
    co_await NextFrame();
    Note("after");
  }
  Routine DestroysOwnObject() {
    scene().Destroy(gameObject());
    // Note still writes to the component after Destroy, so this step depends on the object not
    // being freed inside that call.
    Note("same-frame");
    co_await EndOfFrame();
    Note("never");
  }
};
ENGINE_REGISTER(Runner)

struct RoutineTest : ::testing::Test {
  // Declared before runner, whose initialiser already uses the application.
  Application app{std::make_unique<FixedTimeSource>(0.05f)};
  Runner& runner = app.scene().CreateObject("R").AddComponent<Runner>();
};

TEST_F(RoutineTest, EachWaitResumesInItsPhaseOfALaterFrame) {
  app.RunFrame();  // frame 1
  runner.StartRoutine(runner.Waits());
  app.RunFrames(4);  // frames 2-5: next at 2; 0.1 s after frame 2 is frame 4
  runner.ready = true;
  app.RunFrame();  // frame 6: until, then end of the same frame
  EXPECT_EQ(runner.log,
            (std::vector<std::string>{"begin@1", "next@2", "seconds@4", "until@6", "end@6"}));
}

TEST_F(RoutineTest, GameSecondsStretchUnderSlowMotionRealSecondsDoNot) {
  app.RunFrame();
  runner.StartRoutine(runner.GameAndRealWaits());
  app.clock().SetTimeScale(0.5f);
  // The lambda takes the runner as a parameter instead of capturing it. Captures live in the
  // lambda object, a temporary that is gone by the time the routine resumes.
  runner.StartRoutine([](Runner& r) -> Routine {
    co_await WaitSeconds(0.2);
    r.Note("game");
  }(runner));
  app.RunFrames(8);
  // 0.2 s of real time is 4 frames of 0.05 s; 0.2 s of game time at half speed is 8 frames.
  EXPECT_EQ(runner.log, (std::vector<std::string>{"real@5", "game@9"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  app.RunFrame();
  runner.StartRoutine(runner.Parent());
  app.RunFrames(3);
  // The child started in frame 1 ends two frames later, and the parent goes on in that same frame.
  // Child(0) needs no wait, so the rest also lands in frame 3.
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child-begin@1", "child-end@3",
                                                  "parent-after-child@3", "child-begin@3",
                                                  "child-end@3", "parent-after-instant-child@3"}));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  app.RunFrame();
  RoutineHandle child = runner.StartRoutine(runner.Child(2));
  runner.StartRoutine([](Runner& r, RoutineHandle awaited) -> Routine {
    co_await awaited;
    r.Note("waited");
  }(runner, child));
  app.RunFrames(4);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child-begin@1", "child-end@3", "waited@3"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume) {
  app.RunFrame();
  RoutineHandle a = runner.StartRoutine(runner.Forever("a"));
  runner.StartRoutine(runner.Forever("b"));
  // Routines resume in the order they were started, hence a before b in frame 2.
  app.RunFrame();
  a.Stop();
  EXPECT_FALSE(a.IsRunning());
  app.RunFrame();
  runner.StopAllRoutines();
  app.RunFrame();
  EXPECT_EQ(runner.log, (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "b@3"}));
  EXPECT_EQ(app.scene().routines().runningCount(), 0u);
  a.Stop();  // stopping a finished handle is harmless
  // A default handle refers to no routine, and Stop on it must do nothing.
  RoutineHandle empty;
  empty.Stop();
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
  app.RunFrame();
  RoutineHandle parent = runner.StartRoutine(runner.Parent());
  // The parent is suspended inside Child here. If the child survived, it would log child-end@3.
  parent.Stop();
  app.RunFrames(4);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"child-begin@1"}));
  EXPECT_EQ(app.scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheObjectDropsItsRoutines) {
  app.RunFrame();
  runner.StartRoutine(runner.Forever("x"));
  // Both switches happen between two frames, so the missing x@2 shows that deactivation drops the
  // routine rather than pausing it.
  runner.gameObject().SetActive(false);
  runner.gameObject().SetActive(true);
  app.RunFrame();
  EXPECT_EQ(runner.log, (std::vector<std::string>{"x@1"}));

  // Disabling only the component keeps its routines running.
  runner.StartRoutine(runner.Forever("y"));
  runner.SetEnabled(false);
  app.RunFrame();
  EXPECT_EQ(runner.log.back(), "y@3");
  runner.SetEnabled(true);

  // Routine y is still running at this point, so destroying the object has to end both.
  runner.StartRoutine(runner.DestroysOwnObject());
  app.RunFrames(2);
  // The runner reference no longer has a live component behind it, so the last checks go through
  // the application.
  EXPECT_EQ(app.scene().objectCount(), 0u);
  EXPECT_EQ(app.scene().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndStartingOnAnInactiveObjectDoesNothing) {
  app.RunFrame();
  RoutineHandle self;
  self = runner.StartRoutine(runner.StopsItself(&self));
  app.RunFrames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"before@2"}));

  runner.gameObject().SetActive(false);
  RoutineHandle refused = runner.StartRoutine(runner.Forever("z"));
  EXPECT_FALSE(refused.IsRunning());
}

}  // namespace
}  // namespace engine
