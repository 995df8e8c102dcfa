/*
 * Checks how anchors, pivot, size delta and anchored position become a rectangle in screen pixels,
 * and how that rectangle reacts to canvas scaling, parent changes, direct transform moves and
 * copying. The tests build small element trees under the fixture's canvas and mostly compare
 * GetScreenRect with a rectangle worked out by hand, given as bottom-left corner plus size with y
 * growing upwards. The canvas starts at scale 1, and tests that change the screen size or the
 * scale mode call Refresh or run a frame before they read rectangles.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace engine::testing {
namespace {

struct ScreenRectCase {
  // Also serves as the generated test's name, so it must be unique in the suite and use only
  // letters, digits and underscores.
  const char* name;
  // Anchors and pivot are fractions, of the parent and of the element itself. The size delta is
  // added to the span between the anchors, so it is the full size only where both anchors
  // coincide.
  glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // on a 1080x1920 screen at scale 1
};
// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ScreenRectCase& c) {
  return out << c.name;
}

class ScreenRectTest : public UITest, public ::testing::WithParamInterface<ScreenRectCase> {};

TEST_P(ScreenRectTest, PlacesTheRectangleInScreenPixels) {
  const ScreenRectCase& c = GetParam();
  RectTransform& rect = CreateUIObject(scene, "Element", &root());
  rect.SetAnchors(c.anchorMin, c.anchorMax);
  rect.SetPivot(c.pivot);
  rect.SetSizeDelta(c.sizeDelta);
  rect.SetAnchoredPosition(c.anchoredPosition);
  ExpectRect(rect.GetScreenRect(), c.expected);
}

// Size is the anchor span plus the size delta, and the pivot lands on the reference point plus the
// anchored position. StretchWithMargins: 1080 - 40 = 1040 wide, centred, so x is 20.
// StretchedWithCornerPivot: the anchors span 270 to 810, pivot x 0 picks 270, and adding 10 gives
// x 280 with width 540.
INSTANTIATE_TEST_SUITE_P(
    Anchors, ScreenRectTest,
    ::testing::Values(
        ScreenRectCase{"CentredFixedSize",
                       {0.5f, 0.5f},
                       {0.5f, 0.5f},
                       {0.5f, 0.5f},
                       {0, 0},
                       {200, 100},
                       {440, 910, 200, 100}},
        ScreenRectCase{"TopRightCornerPivot",
                       {1, 1},
                       {1, 1},
                       {1, 1},
                       {-10, -20},
                       {200, 100},
                       {870, 1800, 200, 100}},
        ScreenRectCase{
            "BottomLeftPivotOffset", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {50, 60}, {30, 40, 50, 60}},
        ScreenRectCase{"StretchWithMargins",
                       {0, 0},
                       {1, 1},
                       {0.5f, 0.5f},
                       {0, 0},
                       {-40, -40},
                       {20, 20, 1040, 1880}},
        ScreenRectCase{"StretchedAcrossTheTop",
                       {0, 1},
                       {1, 1},
                       {0.5f, 1},
                       {0, 0},
                       {0, 150},
                       {0, 1770, 1080, 150}},
        // With separate anchors the pivot picks the reference point between them.
        ScreenRectCase{"StretchedWithCornerPivot",
                       {0.25f, 0},
                       {0.75f, 0},
                       {0, 0},
                       {10, 5},
                       {0, 80},
                       {280, 5, 540, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, NestedElementsAreLaidOutInsideTheirParents) {
  RectTransform& parent = Element("Parent", root(), {0, 0}, {100, 200}, {400, 300});
  parent.SetPivot({0, 0});
  // Set again once the pivot is final, because the anchored position places the pivot: here the
  // bottom-left corner instead of the centre.
  parent.SetAnchoredPosition({100, 200});
  RectTransform& child = CreateUIObject(scene, "Child", &parent.transform());
  child.SetAnchors({1, 1}, {1, 1});
  child.SetPivot({1, 1});
  child.SetSizeDelta({50, 20});
  child.SetAnchoredPosition({-5, -5});
  ExpectRect(parent.GetScreenRect(), {100, 200, 400, 300});
  // The parent's top-right corner is (500, 500). The child's own top-right corner sits 5 inside it
  // at (495, 495), and taking off its 50x20 size gives (445, 475).
  ExpectRect(child.GetScreenRect(), {445, 475, 50, 20});
  // The child is positioned in the parent's local space, whose origin is the parent's pivot.
  EXPECT_FLOAT_EQ(child.transform().localPosition().x, 395.0f);
  EXPECT_FLOAT_EQ(child.transform().localPosition().y, 295.0f);
}

struct CanvasScaleCase {
  const char* name;
  int width, height;
  float match;
  // Screen size over the 1080x1920 reference: match 0 takes the width ratio, match 1 the height
  // ratio.
  float expectedScale;
};
std::ostream& operator<<(std::ostream& out, const CanvasScaleCase& c) {
  return out << c.name;
}

class CanvasScaleTest : public UITest, public ::testing::WithParamInterface<CanvasScaleCase> {};

TEST_P(CanvasScaleTest, ScalesLayoutsFromTheReferenceResolution) {
  const CanvasScaleCase& c = GetParam();
  screen.SetSize(c.width, c.height);
  canvas->SetMatchWidthOrHeight(c.match);
  // Applies the new size and match at once, since no frame runs before the checks.
  canvas->Refresh();
  EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f);
  // A 100x100 element in the top-right corner keeps its reference proportions.
  RectTransform& badge = Element("Badge", root(), {1, 1}, {0, 0}, {100, 100});
  badge.SetPivot({1, 1});
  badge.SetAnchoredPosition({0, 0});
  // At scale 0.75 the badge is 75 pixels wide, so on the 1080x1080 screen its corner is at 1005.
  const float side = 100.0f * c.expectedScale;
  ExpectRect(badge.GetScreenRect(),
             {static_cast<float>(c.width) - side, static_cast<float>(c.height) - side, side, side});
  // The canvas itself always covers the screen.
  ExpectRect(canvas->rectTransform().GetScreenRect(),
             {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaleTest,
    ::testing::Values(CanvasScaleCase{"Reference", 1080, 1920, 0.0f, 1.0f},
                      CanvasScaleCase{"HalfSize", 540, 960, 0.0f, 0.5f},
                      CanvasScaleCase{"SquareMatchWidth", 1080, 1080, 0.0f, 1.0f},
                      CanvasScaleCase{"SquareMatchHeight", 1080, 1080, 1.0f, 0.5625f},
                      // Halfway on a log scale: the geometric mean of 1 and 0.5625.
                      CanvasScaleCase{"SquareMatchHalfway", 1080, 1080, 0.5f, 0.75f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, ConstantPixelSizeUsesItsFactor) {
  canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  canvas->SetConstantScaleFactor(2.0f);
  canvas->Refresh();
  RectTransform& box = Element("Box", root(), {0, 0}, {0, 0}, {10, 10});
  box.SetPivot({0, 0});
  box.SetAnchoredPosition({5, 5});
  // The factor applies to offsets as well as sizes: 5 becomes 10 and 10 becomes 20.
  ExpectRect(box.GetScreenRect(), {10, 10, 20, 20});
}

TEST_F(UITest, CanvasFollowsTheScreenAtTheNextFrame) {
  RectTransform& bar = Element("Bar", root(), {0, 1}, {0, 0}, {0, 100});
  bar.SetAnchors({0, 1}, {1, 1});
  bar.SetPivot({0.5f, 1});
  bar.SetAnchoredPosition({0, 0});
  screen.SetSize(540, 960);
  app.RunFrame();
  // Width and height both halve, so the scale is 0.5 for either match setting. The bar is 50
  // pixels high and hangs from the top edge at 960, which puts its bottom at 910.
  ExpectRect(bar.GetScreenRect(), {0, 910, 540, 50});
  EXPECT_EQ(bar.anchoredPosition(), glm::vec2(0.0f));
}

TEST_F(UITest, MovingTheTransformMovesTheAnchoredPosition) {
  RectTransform& box = Element("Box", root(), {0.5f, 0.5f}, {0, 0}, {100, 100});
  box.transform().SetPosition({640, 960, 0});  // screen pixels under the canvas
  // The anchor is the screen centre at x 540, so a pivot moved to 640 reads back as an offset of
  // 100.
  EXPECT_EQ(box.anchoredPosition(), glm::vec2(100, 0));
  ExpectRect(box.GetScreenRect(), {590, 910, 100, 100});
}

TEST_F(UITest, ResizingTheParentKeepsChildrenOnTheirAnchors) {
  RectTransform& panel = Element("Panel", root(), {0.5f, 0.5f}, {0, 0}, {400, 400});
  RectTransform& corner = Element("Corner", panel.transform(), {1, 0}, {-10, 10}, {20, 20});
  // Moves the element through its transform, bypassing SetAnchoredPosition, so the anchored
  // position has to pick up the 5 pixels before the parent's resize places the corner again.
  corner.transform().SetPosition(corner.transform().position() + glm::vec3(0, 5, 0));
  panel.SetSizeDelta({600, 200});
  // The tween-like move made before the resize is kept, then the corner follows its anchor.
  EXPECT_EQ(corner.anchoredPosition(), glm::vec2(-10, 15));
  // The resized panel has its bottom-right corner at (840, 860). The offset (-10, 15) puts the
  // element's centre at (830, 875), and half of its size of 20 comes off each coordinate.
  ExpectRect(corner.GetScreenRect(), {820, 865, 20, 20});
}

TEST_F(UITest, ReparentingKeepsTheScreenPositionOrTheAnchoring) {
  RectTransform& left = Element("Left", root(), {0, 0.5f}, {200, 0}, {300, 300});
  RectTransform& right = Element("Right", root(), {1, 0.5f}, {-200, 0}, {200, 200});
  RectTransform& item = Element("Item", left.transform(), {1, 1}, {0, 0}, {50, 50});
  ExpectRect(item.GetScreenRect(), {325, 1085, 50, 50});
  // Keeping the world position: same place on screen, a new anchored position.
  item.transform().SetParent(&right.transform(), true);
  ExpectRect(item.GetScreenRect(), {325, 1085, 50, 50});
  // The item's centre stays at (350, 1110) while its anchor moves to the right panel's top-right
  // corner at (980, 1060), and the difference is (-630, 50).
  EXPECT_EQ(item.anchoredPosition(), glm::vec2(-630, 50));
  // Keeping the local placement: the anchored position holds at the new parent's corner.
  item.SetAnchoredPosition({0, 0});
  item.transform().SetParent(&left.transform(), false);
  ExpectRect(item.GetScreenRect(), {325, 1085, 50, 50});
  EXPECT_EQ(item.anchoredPosition(), glm::vec2(0, 0));
}

TEST_F(UITest, ScalesAroundThePivot) {
  RectTransform& box = Element("Box", root(), {0, 0}, {100, 100}, {200, 100});
  box.SetPivot({0, 0});
  box.SetAnchoredPosition({100, 100});
  box.transform().SetLocalScale({0.5f, 2.0f, 1.0f});
  // The pivot corner stays at (100, 100) while the width halves and the height doubles.
  ExpectRect(box.GetScreenRect(), {100, 100, 100, 200});
  box.transform().SetLocalScale(glm::vec3(0.0f));
  // A zero scale leaves no area, so even the pivot's own point counts as outside.
  EXPECT_FALSE(box.ContainsScreenPoint({100, 100}));
}

TEST_F(UITest, CopiesKeepTheirAnchoringUnderTheNewParent) {
  RectTransform& holder = Element("Holder", root(), {0, 0}, {0, 0}, {200, 200});
  holder.SetPivot({0, 0});
  holder.SetAnchoredPosition({0, 0});
  RectTransform& original = Element("Tag", holder.transform(), {1, 1}, {-20, -20}, {40, 40});
  RectTransform& other = Element("Other", root(), {1, 1}, {-300, -300}, {100, 100});
  GameObject& copy = scene.Instantiate(original.gameObject(), &other.transform());
  RectTransform& copied = *copy.GetComponent<RectTransform>();
  EXPECT_EQ(copied.anchoredPosition(), glm::vec2(-20, -20));
  // The other panel's top-right corner is (830, 1670). The kept offset of -20 centres the copy at
  // (810, 1650), and half of 40 comes off each side.
  ExpectRect(copied.GetScreenRect(), {790, 1630, 40, 40});
}

TEST_F(UITest, SetSizeKeepsTheAnchors) {
  RectTransform& column = Element("Column", root(), {0, 0}, {0, 0}, {0, 0});
  column.SetAnchors({0.25f, 0}, {0.5f, 1});
  column.SetSize({300, 100});
  // SetSize solves for the size delta: the anchors span 270 by 1920, so 300 - 270 = 30 and 100 -
  // 1920 = -1820. A negative delta is valid and means smaller than the span.
  EXPECT_EQ(column.sizeDelta(), glm::vec2(30, -1820));
  EXPECT_EQ(column.rect().size(), glm::vec2(300, 100));
}

}  // namespace
}  // namespace engine::testing
