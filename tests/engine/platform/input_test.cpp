/*
 * Checks how fed mouse and touch events become the per-frame state that game code reads. The tests
 * queue events with the Feed calls, run a frame and then read, in that order, because a fed event
 * stays invisible until a frame has run. Down and Up show for a single frame, while the held state
 * and the positions carry over. With the mobile platform set, the finger that pressed first also
 * drives the mouse; without it, touches and mouse stay separate.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/platform/input.h"

namespace engine::testing {
namespace {

// Each test gets a fresh application, so no finger or button stays down from an earlier one.
struct InputTest : ::testing::Test {
  Application app{std::make_unique<FixedTimeSource>(1.0f / 60.0f)};
  // Members are initialised in the order of their declaration, so this has to stay below app.
  Input& input = app.scene().GetSystem<Input>();

  // Looks a touch up by finger id, since its index shifts when an earlier finger leaves. The
  // result is null for a finger that is not down, so only a test that expects the finger may
  // dereference it.
  const Touch* Find(int finger) const {
    for (const Touch& touch : input.touches())
      if (touch.fingerId == finger) return &touch;
    return nullptr;
  }
};

// Both events are applied in the same frame, in the order fed: the two flags are set, the button
// ends up not held, and the position is that of the release.
TEST_F(InputTest, MousePressAndReleaseWithinOneFrameBothShow) {
  input.FeedMouseButton(true, {10, 20});
  input.FeedMouseButton(false, {30, 40});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(30, 40));
  app.RunFrame();
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_FALSE(input.GetMouseButtonUp());
}

TEST_F(InputTest, MouseHoldLastsUntilReleased) {
  input.FeedMouseButton(true, {5, 5});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());
  // A move changes the position alone; the held state stays, and the Down flag has run out with
  // the previous frame.
  input.FeedMouseMove({50, 60});
  app.RunFrame();
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(50, 60));
  // A second press while held is no new press.
  input.FeedMouseButton(true, {50, 60});
  app.RunFrame();
  EXPECT_FALSE(input.GetMouseButtonDown());
  input.FeedMouseButton(false, {50, 60});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(InputTest, EventsWaitForTheNextInputPhase) {
  // Touches and mouse events are both queued, and the checks before RunFrame would catch one that
  // was applied at once.
  input.FeedTouch(0, TouchPhase::Began, {1, 1});
  input.FeedMouseButton(true, {1, 1});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton());
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_TRUE(input.GetMouseButton());
}

TEST_F(InputTest, TouchGoesThroughItsPhases) {
  input.FeedTouch(7, TouchPhase::Began, {100, 100});
  app.RunFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // A new touch has no earlier position to compare with, so its delta is zero.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0.0f));

  app.RunFrame();  // nothing fed: the finger rests
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  // Two moves in one frame merge: the last position wins, and the delta runs from where the last
  // frame left the finger, (130 - 100, 90 - 100) = (30, -10).
  input.FeedTouch(7, TouchPhase::Moved, {110, 100});
  input.FeedTouch(7, TouchPhase::Moved, {130, 90});
  app.RunFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(130, 90));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(30, -10));

  app.RunFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  // The delta belongs to one frame and must return to zero when the finger rests, or code that
  // adds it up would keep drifting.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0.0f));

  // The final event can move the finger too: from (130, 90) to (131, 91) gives (1, 1). The touch
  // stays listed for this frame so that its end can be read.
  input.FeedTouch(7, TouchPhase::Ended, {131, 91});
  app.RunFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(1, 1));

  app.RunFrame();  // an ended touch is gone the frame after
  EXPECT_EQ(input.touchCount(), 0);
}

// Began outranks Moved within the same frame, so the start of a touch is not hidden; the movement
// still shows in the delta.
TEST_F(InputTest, TouchThatBeganThisFrameReportsBeganEvenAfterMoving) {
  input.FeedTouch(1, TouchPhase::Began, {0, 0});
  input.FeedTouch(1, TouchPhase::Moved, {4, 3});
  app.RunFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(4, 3));
}

// Here Ended outranks Began. Code that waits for Began in the touch list does not see such a quick
// tap and has to handle Ended as well.
TEST_F(InputTest, TapWithinOneFrameShowsAsEndedOnce) {
  input.FeedTouch(2, TouchPhase::Began, {50, 50});
  input.FeedTouch(2, TouchPhase::Ended, {50, 50});
  app.RunFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, CanceledTouchIsRemovedLikeAnEndedOne) {
  input.FeedTouch(3, TouchPhase::Began, {0, 0});
  app.RunFrame();
  // Canceled has its own phase, so game code can tell an interrupted touch from a lifted finger,
  // yet it leaves the list after one frame in the same way.
  input.FeedTouch(3, TouchPhase::Canceled, {0, 0});
  app.RunFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, FingersAreTrackedSeparatelyInTheOrderTheyWentDown) {
  input.FeedTouch(4, TouchPhase::Began, {10, 10});
  input.FeedTouch(9, TouchPhase::Began, {500, 500});
  app.RunFrame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 4);
  EXPECT_EQ(input.GetTouch(1).fingerId, 9);
  input.FeedTouch(9, TouchPhase::Moved, {520, 500});
  app.RunFrame();
  // Finger 4 got no event this frame and must rest while finger 9 moves; an event changes only the
  // touch whose id it carries.
  EXPECT_EQ(Find(4)->phase, TouchPhase::Stationary);
  EXPECT_EQ(Find(9)->phase, TouchPhase::Moved);
  // Events for a finger that never went down are ignored.
  input.FeedTouch(5, TouchPhase::Moved, {1, 1});
  app.RunFrame();
  EXPECT_EQ(Find(5), nullptr);
}

TEST_F(InputTest, OnAPhoneTheFirstFingerDrivesTheMouse) {
  // Set before any touch is fed, since the desktop default would leave the mouse untouched.
  input.SetMobilePlatform(true);
  input.FeedTouch(0, TouchPhase::Began, {100, 200});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));

  // A second finger neither moves nor presses the mouse.
  input.FeedTouch(1, TouchPhase::Began, {900, 900});
  input.FeedTouch(1, TouchPhase::Moved, {950, 900});
  app.RunFrame();
  EXPECT_FALSE(input.GetMouseButtonDown());
  EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));
  // Lifting the second finger must not release the button that the first one still holds.
  input.FeedTouch(1, TouchPhase::Ended, {950, 900});
  app.RunFrame();
  EXPECT_FALSE(input.GetMouseButtonUp());
  EXPECT_TRUE(input.GetMouseButton());

  input.FeedTouch(0, TouchPhase::Moved, {120, 210});
  app.RunFrame();
  EXPECT_EQ(input.mousePosition(), glm::vec2(120, 210));
  // The release also carries a position, so the mouse ends at (125, 215), not at the last move.
  input.FeedTouch(0, TouchPhase::Ended, {125, 215});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_EQ(input.mousePosition(), glm::vec2(125, 215));
}

// The touch list shows this tap only as Ended, but the mouse reports both press and release, so
// code that waits for a button press still notices it.
TEST_F(InputTest, OnAPhoneATapWithinOneFramePressesAndReleasesTheMouse) {
  input.SetMobilePlatform(true);
  input.FeedTouch(0, TouchPhase::Began, {10, 10});
  input.FeedTouch(0, TouchPhase::Ended, {10, 10});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonDown());
  EXPECT_TRUE(input.GetMouseButtonUp());
  EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(InputTest, OnTheDesktopTouchesLeaveTheMouseAlone) {
  input.FeedTouch(0, TouchPhase::Began, {100, 200});
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_FALSE(input.GetMouseButtonDown());
  // The mouse has received no event of its own, so it is still at its starting position.
  EXPECT_EQ(input.mousePosition(), glm::vec2(0.0f));
}

TEST_F(InputTest, OnAPhoneTheMouseFollowsThePressingFingerOnlyAndStaysUpWhileOthersRemain) {
  input.SetMobilePlatform(true);
  input.FeedTouch(0, TouchPhase::Began, {10, 10});
  input.FeedTouch(1, TouchPhase::Began, {300, 300});
  app.RunFrame();
  input.FeedTouch(1, TouchPhase::Moved, {310, 300});
  app.RunFrame();
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 10));  // the second finger does not move the mouse
  input.FeedTouch(0, TouchPhase::Ended, {12, 12});
  app.RunFrame();
  EXPECT_TRUE(input.GetMouseButtonUp());
  // The remaining finger is now the first touch, but moving it is no new press.
  input.FeedTouch(1, TouchPhase::Moved, {320, 300});
  // Finger 1 now stands at index 0. The mouse therefore has to follow the finger that pressed it,
  // not whichever touch comes first, or this move would drag it to (320, 300).
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_FALSE(input.GetMouseButtonDown());
  // The mouse stays where the pressing finger was lifted.
  EXPECT_EQ(input.mousePosition(), glm::vec2(12, 12));
}

TEST_F(InputTest, OnAPhoneEventsOfAFingerThatNeverBeganAreIgnored) {
  input.SetMobilePlatform(true);
  // Neither phase may create a touch. Otherwise a stray event would also press the mouse here,
  // since the first finger down drives it.
  input.FeedTouch(5, TouchPhase::Moved, {40, 40});
  input.FeedTouch(5, TouchPhase::Stationary, {40, 40});
  app.RunFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton());
  EXPECT_FALSE(input.GetMouseButtonDown());
}

}  // namespace
}  // namespace engine::testing
