/*
 * Feeds mouse or finger input to a running app and checks what the touch panel puts on the event
 * bus and what MyInput reports. Each step queues input and then runs a frame, because the input
 * takes effect only when a frame processes it. One panel fixture goes through the real event
 * system, the other calls the panel's handlers directly to isolate the rules that look at the
 * device state. The parameterised suites run every test once with the mouse and once with a
 * finger, so both must give the same results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/Events.h"
#include "core/MyInput.h"
#include "core/PointerData.h"
#include "core/TouchPanel.h"
#include "engine/platform/screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace BaseCore {
namespace {

using engine::testing::PointerDriver;
using engine::testing::PointerKind;

// What the touch panel put on the bus.
struct BusRecord {
  std::vector<glm::vec2> downs;
  std::vector<glm::vec2> ups;
  std::vector<PointerData> drags;

  BusRecord() {
    Events::DownTouchPanel.Subscribe(this, [this](glm::vec2 at) { downs.push_back(at); });
    Events::UpTouchPanel.Subscribe(this, [this](glm::vec2 at) { ups.push_back(at); });
    Events::DragTouchPanel.Subscribe(this, [this](const PointerData& d) { drags.push_back(d); });
  }
  // The handlers capture this, and the events live on after the test. A subscription left behind
  // would write into a destroyed record at the next touch.
  ~BusRecord() {
    Events::DownTouchPanel.Unsubscribe(this);
    Events::UpTouchPanel.Unsubscribe(this);
    Events::DragTouchPanel.Unsubscribe(this);
  }
};

// A full-screen touch panel on a phone-sized canvas, driven by the mouse or by a finger.
struct TouchPanelTest : engine::testing::UITest, ::testing::WithParamInterface<PointerKind> {
  PointerDriver pointer{input, GetParam()};
  // Members are initialised in the order they are declared: the panel component is added to the
  // object of panelRect, so these two lines cannot change places. The position is the centre of
  // the 1080 by 1920 canvas.
  engine::RectTransform& panelRect = Panel("TouchPanel", root(), {540, 960}, {1080, 1920});
  TouchPanel& panel = panelRect.gameObject().AddComponent<TouchPanel>();
  BusRecord bus;

  TouchPanelTest() { app.RunFrame(); }
};

TEST_P(TouchPanelTest, PressDragAndReleaseReachTheBusWithScreenPositions) {
  pointer.Down({100, 200});
  app.RunFrame();
  EXPECT_EQ(bus.downs, std::vector<glm::vec2>{glm::vec2(100, 200)});

  pointer.MoveTo({100, 230});
  app.RunFrame();
  pointer.MoveTo({120, 240});
  app.RunFrame();
  ASSERT_EQ(bus.drags.size(), 2u);
  EXPECT_EQ(bus.drags[0].position, glm::vec2(100, 230));
  EXPECT_EQ(bus.drags[0].delta, glm::vec2(0, 30));
  EXPECT_EQ(bus.drags[1].position, glm::vec2(120, 240));
  // Measured from the previous frame, not from the press: (100, 230) to (120, 240) gives (20, 10),
  // whereas the distance from the press would be (20, 40).
  EXPECT_EQ(bus.drags[1].delta, glm::vec2(20, 10));

  // The release happens away from the last drag position, so the check shows that the bus gets the
  // point of release.
  pointer.Up({125, 245});
  app.RunFrame();
  EXPECT_EQ(bus.ups, std::vector<glm::vec2>{glm::vec2(125, 245)});
  EXPECT_EQ(bus.downs.size(), 1u);
}

// A fine correction of the aim is far below the event system's drag threshold.
TEST_P(TouchPanelTest, EveryPixelOfAPressIsADrag) {
  pointer.Down({100, 200});
  app.RunFrame();
  for (int i = 1; i <= 3; ++i) {
    pointer.MoveTo({100.0f + i, 200});
    app.RunFrame();
  }
  // A threshold would swallow the first steps or hand them over as one larger delta. Three moves
  // of one pixel must arrive as three drags of (1, 0).
  ASSERT_EQ(bus.drags.size(), 3u);
  for (const PointerData& drag : bus.drags)
    EXPECT_EQ(drag.delta, glm::vec2(1, 0));
  EXPECT_EQ(bus.drags.back().position, glm::vec2(103, 200));
}

// The handler is called by hand around one real press. Before the press there is no tap to repeat,
// so (0, 0) goes out; after it the remembered (300, 400) is sent again. The default-built event
// data does not supply the position.
TEST_P(TouchPanelTest, ADownWithoutAFreshPressRepeatsTheLastTap) {
  const engine::PointerEventData data;
  panel.OnPointerDown(data);
  pointer.Down({300, 400});
  app.RunFrame();
  pointer.Up({300, 400});
  app.RunFrame();
  panel.OnPointerDown(data);
  EXPECT_EQ(bus.downs, (std::vector<glm::vec2>{{0, 0}, {300, 400}, {300, 400}}));
}

INSTANTIATE_TEST_SUITE_P(Pointers, TouchPanelTest,
                         ::testing::Values(PointerKind::Mouse, PointerKind::Touch),
                         engine::testing::KindName);

// The rules that read the device input directly, checked by handing the panel notifications
// the way the event system would. The panel has no graphic here, so the event system itself
// never reaches it.
struct TouchPanelRulesTest : engine::testing::UITest {
  engine::PointerEventData data;
  BusRecord bus;

  // The platform flag decides which device state the panel consults in its handlers: the touches
  // on a phone, the mouse on the desktop.
  TouchPanel& MakePanel(bool mobile) {
    input.SetMobilePlatform(mobile);
    auto& panel = Element("TouchPanel", root(), {0.5f, 0.5f}, {0, 0}, {1080, 1920})
                      .gameObject()
                      .AddComponent<TouchPanel>();
    app.RunFrame();
    return panel;
  }
};

TEST_F(TouchPanelRulesTest, OnAPhoneOnlyAMovingFirstFingerDrags) {
  TouchPanel& panel = MakePanel(true);
  input.FeedTouch(0, engine::TouchPhase::Began, {10, 10});
  input.FeedTouch(1, engine::TouchPhase::Began, {500, 500});
  app.RunFrame();
  // Only the second finger moves. The event data below describes that movement, yet the panel must
  // drop it.
  input.FeedTouch(1, engine::TouchPhase::Moved, {520, 500});
  app.RunFrame();
  data.delta = {20, 0};
  data.position = {520, 500};
  panel.OnDrag(data);  // the first finger stands still
  EXPECT_TRUE(bus.drags.empty());

  input.FeedTouch(0, engine::TouchPhase::Moved, {15, 10});
  app.RunFrame();
  // The same data now gets through because finger 0 moved in this frame. That finger only opens
  // the gate: the reported (20, 0) and (520, 500) come from the event data, not from its own
  // position of (15, 10).
  panel.OnDrag(data);
  ASSERT_EQ(bus.drags.size(), 1u);
  EXPECT_EQ(bus.drags[0].delta, glm::vec2(20, 0));
  EXPECT_EQ(bus.drags[0].position, glm::vec2(520, 500));
}

TEST_F(TouchPanelRulesTest, OnAPhoneAReleaseCountsOnlyWhenTheFirstFingerLifts) {
  TouchPanel& panel = MakePanel(true);
  panel.OnPointerUp(data);  // no touch at all
  input.FeedTouch(0, engine::TouchPhase::Began, {10, 10});
  app.RunFrame();
  panel.OnPointerUp(data);  // still held
  EXPECT_TRUE(bus.ups.empty());

  // A touch cancelled by the system counts as a lift, just like an ended one. The position sent,
  // (12, 14), is that of the touch itself, as the event data was never filled in.
  input.FeedTouch(0, engine::TouchPhase::Canceled, {12, 14});
  app.RunFrame();
  panel.OnPointerUp(data);
  EXPECT_EQ(bus.ups, std::vector<glm::vec2>{glm::vec2(12, 14)});
}

TEST_F(TouchPanelRulesTest, OnTheDesktopDragsNeedTheButtonAndReleasesAlwaysReport) {
  TouchPanel& panel = MakePanel(false);
  input.FeedMouseMove({40, 50});
  app.RunFrame();
  panel.OnDrag(data);
  EXPECT_TRUE(bus.drags.empty());
  // No button was ever pressed, but the desktop reports the release all the same, at the cursor's
  // current position.
  panel.OnPointerUp(data);
  EXPECT_EQ(bus.ups, std::vector<glm::vec2>{glm::vec2(40, 50)});

  input.FeedMouseButton(true, {40, 50});
  app.RunFrame();
  panel.OnDrag(data);
  EXPECT_EQ(bus.drags.size(), 1u);
}

// MyInput with counters on its events, driven by the mouse or by a finger.
struct MyInputTest : ::testing::TestWithParam<PointerKind> {
  // Has to stay the first member: input and myInput are references into this app, and the pointer
  // driver is built on input.
  engine::Application app{std::make_unique<engine::FixedTimeSource>(1.0f / 60.0f)};
  engine::Input& input = app.scene().GetSystem<engine::Input>();
  PointerDriver pointer{input, GetParam()};
  MyInput& myInput = app.scene().CreateObject("Input").AddComponent<MyInput>();
  int firstTouches = 0;
  int touches = 0;
  std::vector<float> offsets;

  // The listeners are attached before the first frame runs, so the counters miss nothing.
  MyInputTest() {
    myInput.OnFirstTouch.AddListener([this] { ++firstTouches; });
    myInput.OnTouch.AddListener([this] { ++touches; });
    myInput.OnMouseOffsetX.Subscribe(this, [this](float x) { offsets.push_back(x); });
    app.RunFrame();
  }
};

// The press and the release are 80 pixels apart but fall into one frame. The touch is counted, yet
// the pointer is never seen held at the end of a frame, so no offset is published.
TEST_P(MyInputTest, PressAndReleaseWithinOneFrameTouchesOnceWithoutOffset) {
  pointer.Down({100, 100});
  pointer.Up({180, 100});
  app.RunFrame();
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(firstTouches, 1);
  EXPECT_FALSE(myInput.IsTouch());
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.0f);
  EXPECT_TRUE(offsets.empty());
}

// The offset is the horizontal movement since the last frame divided by 100: 100 to 150 gives 0.5,
// and 150 to 130 gives -0.2. The vertical 20 pixels play no part.
TEST_P(MyInputTest, HeldPointerReportsItsHorizontalMovementEveryFrame) {
  pointer.Down({100, 100});
  app.RunFrame();
  EXPECT_TRUE(myInput.IsTouch());
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.0f);  // the press frame has no movement
  pointer.MoveTo({150, 120});
  app.RunFrame();
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.5f);
  app.RunFrame();  // held still
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.0f);
  pointer.MoveTo({130, 120});
  app.RunFrame();
  pointer.Up({130, 120});
  app.RunFrame();
  EXPECT_FALSE(myInput.IsTouch());
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.0f);
  // One entry for each held frame: the press, the move, the still frame and the move back. The
  // release frame adds none.
  ASSERT_EQ(offsets.size(), 4u);
  EXPECT_FLOAT_EQ(offsets[0], 0.0f);
  EXPECT_FLOAT_EQ(offsets[1], 0.5f);
  EXPECT_FLOAT_EQ(offsets[2], 0.0f);
  EXPECT_FLOAT_EQ(offsets[3], -0.2f);
}

TEST_P(MyInputTest, MovementIsMeasuredInLogicalPixels) {
  app.scene().GetSystem<engine::Screen>().SetPixelsPerPoint(3.0f);
  pointer.Down({100, 100});
  app.RunFrame();
  pointer.MoveTo({250, 100});
  app.RunFrame();
  // 150 screen pixels at 3 pixels per point are 50 logical ones, which gives the same 0.5 as a 50
  // pixel move at the default scale.
  EXPECT_FLOAT_EQ(myInput.GetMouseOffsetX(), 0.5f);
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_FLOAT_EQ(offsets[1], 0.5f);
}

// OnFirstTouch fires once in the life of the component, not once per press; OnTouch follows each
// of the three presses.
TEST_P(MyInputTest, FirstTouchComesOnceAndTouchAtEveryPress) {
  for (int press = 0; press < 3; ++press) {
    pointer.Down({100, 100});
    app.RunFrame();
    pointer.Up({100, 100});
    app.RunFrame();
  }
  EXPECT_EQ(firstTouches, 1);
  EXPECT_EQ(touches, 3);
}

INSTANTIATE_TEST_SUITE_P(Pointers, MyInputTest,
                         ::testing::Values(PointerKind::Mouse, PointerKind::Touch),
                         engine::testing::KindName);

}  // namespace
}  // namespace BaseCore
