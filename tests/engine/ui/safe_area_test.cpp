#include <gtest/gtest.h>

#include "engine/ui/safe_area.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

struct SafeAreaCase {
  const char* name;
  int width, height;
  SafeInsets insets;
  glm::vec2 pivot;
  Rect expected;  // screen pixels, origin at the bottom-left
};
std::ostream& operator<<(std::ostream& out, const SafeAreaCase& c) {
  return out << c.name;
}

class SafeAreaTest : public UITest, public ::testing::WithParamInterface<SafeAreaCase> {};

// The safe element covers the screen minus the insets whatever its pivot and the canvas scale,
// while a backdrop beside it still covers the whole screen.
TEST_P(SafeAreaTest, FillsTheScreenMinusTheInsets) {
  const SafeAreaCase& c = GetParam();
  RectTransform& backdrop = CreateUIObject(scene, "Backdrop", &root());
  backdrop.SetAnchors({0, 0}, {1, 1});
  backdrop.SetSizeDelta({0, 0});
  RectTransform& safe = CreateUIObject(scene, "Safe", &root());
  safe.SetPivot(c.pivot);
  RectTransform& corner = Element("Corner", safe.transform(), {1, 1}, {-50, -50}, {100, 100});
  safe.gameObject().AddComponent<SafeArea>();
  screen.SetSize(c.width, c.height);
  screen.SetSafeInsets(c.insets);
  app.RunFrame();

  ExpectRect(safe.GetScreenRect(), c.expected);
  ExpectRect(backdrop.GetScreenRect(),
             {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
  const Rect placed = corner.GetScreenRect();
  EXPECT_NEAR(placed.x + placed.width, c.expected.x + c.expected.width, 1e-3f);
  EXPECT_NEAR(placed.y + placed.height, c.expected.y + c.expected.height, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SafeAreaTest,
    ::testing::Values(
        SafeAreaCase{"NoInsets", 1080, 1920, {}, {0.5f, 0.5f}, {0, 0, 1080, 1920}},
        SafeAreaCase{"NotchAndHomeBar",
                     1080,
                     1920,
                     {.top = 141, .bottom = 102},
                     {0.5f, 0.5f},
                     {0, 102, 1080, 1677}},
        SafeAreaCase{
            "ScaledCanvas", 540, 960, {.top = 47, .bottom = 34}, {0.5f, 0.5f}, {0, 34, 540, 879}},
        SafeAreaCase{"TurnedWithCornerPivot",
                     1920,
                     1080,
                     {.left = 132, .right = 96, .bottom = 63},
                     {0.0f, 1.0f},
                     {132, 63, 1692, 1017}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, SafeAreaFollowsNewInsetsAtTheNextFrame) {
  RectTransform& safe = CreateUIObject(scene, "Safe", &root());
  safe.gameObject().AddComponent<SafeArea>();
  ExpectRect(safe.GetScreenRect(), {0, 0, 1080, 1920});
  screen.SetSafeInsets({.top = 100});
  app.RunFrame();
  ExpectRect(safe.GetScreenRect(), {0, 0, 1080, 1820});
  screen.SetSafeInsets({});
  app.RunFrame();
  ExpectRect(safe.GetScreenRect(), {0, 0, 1080, 1920});
}

// A cover under a safe-area group reaches every edge of the screen, notch and home bar included,
// from the first frame of new insets and back to the group's own rectangle without insets; a
// tap under the notch lands on it.
TEST_F(UITest, AScreenCoverInsideTheSafeAreaCoversTheWholeScreenAndCatchesTapsUnderTheNotch) {
  screen.SetSize(540, 960);
  RectTransform& safe = CreateUIObject(scene, "Safe", &root());
  safe.gameObject().AddComponent<SafeArea>();
  RectTransform& group = CreateUIObject(scene, "Group", &safe.transform());
  group.SetAnchors({0, 0}, {1, 1});
  group.SetSizeDelta({0, 0});
  RectTransform& cover = Panel("Cover", group.transform(), {100, 100}, {10, 10});
  cover.SetPivot({0.2f, 0.9f});
  cover.gameObject().AddComponent<ScreenCover>();
  app.RunFrame();
  ExpectRect(cover.GetScreenRect(), {0, 0, 540, 960});

  for (const SafeInsets& insets :
       {SafeInsets{.top = 47, .bottom = 34}, SafeInsets{.left = 40, .right = 25, .bottom = 20}}) {
    screen.SetSafeInsets(insets);
    app.RunFrame();
    ExpectRect(cover.GetScreenRect(), {0, 0, 540, 960});
    EXPECT_EQ(UIRaycast(scene, {270, 959}), &cover.gameObject());
  }
  EXPECT_NEAR(group.GetScreenRect().x, 40.0f, 1e-3f) << "the group stays inset";
  screen.SetSafeInsets({});
  app.RunFrame();
  ExpectRect(cover.GetScreenRect(), {0, 0, 540, 960});
}

}  // namespace
}  // namespace engine::testing
