/*
 * Posts continuations to the scene's MainThreadDispatcher and checks when they run, in what order,
 * and when they are dropped. Each continuation belongs to a component, here a bare Waiter, and is
 * tied to that owner's life. Time moves in fixed frames of 20 ms, so a delay can be counted in
 * frames, and the continuations leave their names in a shared list.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "recorder.h"

namespace engine::testing {
namespace {

using std::chrono::milliseconds;

struct Waiter : Component {
  ENGINE_TYPE(Waiter) {}
};

class MainThreadTest : public ::testing::Test {
 protected:
  // 20 ms frames of real time.
  Application app_{std::make_unique<FixedTimeSource>(0.02f)};
  // The members below are built in declaration order and each uses one above it: the scene comes
  // from the application, the dispatcher and waiter from the scene. Reordering them would use
  // members not yet built.
  Scene& scene_ = app_.scene();
  MainThreadDispatcher& dispatcher_ = scene_.GetSystem<MainThreadDispatcher>();
  Waiter& waiter_ = scene_.CreateObject("Waiter").AddComponent<Waiter>();
  std::vector<std::string> ran_;
};

TEST_F(MainThreadTest, AContinuationRunsAtTheEndOfTheFrameItsRealTimeDelayEnds) {
  app_.RunFrame();
  dispatcher_.Delay(waiter_, milliseconds(100), [this] { ran_.push_back("late"); });
  dispatcher_.Post(waiter_, [this] { ran_.push_back("next"); });
  // Slow motion does not stretch a real-time wait.
  scene_.clock().SetTimeScale(0.1f);
  app_.RunFrame();
  EXPECT_EQ(ran_, std::vector<std::string>{"next"});
  // After these three frames 80 of the 100 ms have passed; the fifth frame since the Delay
  // completes the wait. Scaled by 0.1, it would have taken 50 frames.
  app_.RunFrames(3);
  EXPECT_EQ(ran_.size(), 1u);
  app_.RunFrame();
  EXPECT_EQ(ran_, (std::vector<std::string>{"next", "late"}));
  EXPECT_EQ(dispatcher_.pendingCount(), 0u);
}

TEST_F(MainThreadTest, AContinuationOfADestroyedOwnerNeverRuns) {
  struct Case {
    const char* name;
    bool destroyObject;
    bool sameFrame;
  };
  const Case cases[] = {{"component freed", false, false},
                        {"object freed", true, false},
                        {"object destroyed in the frame the wait ends", true, true}};
  for (const Case& c : cases) {
    Waiter& waiter = scene_.CreateObject(c.name).AddComponent<Waiter>();
    bool ran = false;
    // The lambda refers to a variable of this loop pass, so it must have run or been dropped
    // before the pass ends.
    dispatcher_.Delay(waiter, milliseconds(40), [&ran] { ran = true; });
    // The first two cases let 20 of the 40 ms pass before the destroy; the third asks for it with
    // no frame in between. The five frames that follow last 100 ms, well past the wait.
    if (!c.sameFrame) app_.RunFrame();
    if (c.destroyObject)
      scene_.Destroy(waiter.gameObject());
    else
      scene_.Destroy(waiter);
    app_.RunFrames(5);
    EXPECT_FALSE(ran) << c.name;
  }
  EXPECT_EQ(dispatcher_.pendingCount(), 0u);
}

TEST_F(MainThreadTest, ContinuationsDueTogetherRunInPostingOrderAndMayDropLaterOnes) {
  Waiter& doomed = scene_.CreateObject("Doomed").AddComponent<Waiter>();
  // A 20 ms delay and a plain Post both fall due in the one frame run below, so posting order
  // decides. The second continuation destroys the owner of the third, which must then be skipped
  // although it was already due.
  dispatcher_.Delay(waiter_, milliseconds(20), [this] { ran_.push_back("first"); });
  dispatcher_.Post(waiter_, [&] {
    ran_.push_back("second");
    scene_.Destroy(doomed.gameObject());
  });
  dispatcher_.Post(doomed, [this] { ran_.push_back("doomed"); });
  app_.RunFrame();
  EXPECT_EQ(ran_, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
}  // namespace engine::testing
