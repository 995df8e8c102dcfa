/*
 * Drives buttons, toggles and sliders through setters and simulated pointers, and checks what the
 * UI draw list collects. Pointer tests queue presses on a PointerDriver and run a frame before
 * looking at the result, while setters such as SetValue are checked straight away. Draw list tests
 * build canvases and elements, then compare the order, colours and opacities returned. Panels are
 * placed by screen centre and size, so expected positions follow from plain arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

// Gives the button something to call by name: registering Add as an operation lets an authored
// call reach it through the string "Add" with an int argument.
struct Counter : Component {
  ENGINE_TYPE(Counter) { type.Operation("Add", &Counter::Add); }
  void Add(int amount) { total += amount; }
  int total = 0;
};

TEST_F(UITest, ButtonRunsAuthoredCallsThenListenersOnATap) {
  RectTransform& rect = Panel("Button", root(), {540, 960}, {300, 100});
  auto& button = rect.gameObject().AddComponent<Button>();
  auto& counter = rect.gameObject().AddComponent<Counter>();
  button.onClick().authoredCalls().push_back({Ref<Object>(&counter), "Add", 5});
  std::vector<int> seen;
  // Records the total as the listener finds it. Seeing 5 rather than 0 proves the authored call
  // had already run.
  button.onClick().AddListener([&] { seen.push_back(counter.total); });
  PointerDriver pointer(input, PointerKind::Mouse);
  pointer.Down({540, 960});
  app.RunFrame();
  EXPECT_EQ(button.state(), SelectionState::Pressed);
  pointer.Up({540, 960});
  app.RunFrame();
  EXPECT_EQ(seen, std::vector<int>{5});
  // The mouse still rests on the button after the release, hence Highlighted.
  EXPECT_EQ(button.state(), SelectionState::Highlighted);
  button.SetInteractable(false);
  // Press on a disabled button is ignored: the total stays at 5 instead of reaching 10.
  button.Press();
  EXPECT_EQ(counter.total, 5);
  EXPECT_EQ(button.state(), SelectionState::Disabled);
}

TEST_F(UITest, ButtonTintReachesTheDrawList) {
  RectTransform& rect = Panel("Button", root(), {540, 960}, {300, 100});
  auto& button = rect.gameObject().AddComponent<Button>();
  rect.gameObject().GetComponent<Image>()->SetColor(Color(1, 0.5f, 0, 1));
  button.SetInteractable(false);
  const auto items = CollectUIDrawList(scene);
  ASSERT_EQ(items.size(), 1u);
  // The image's colour is multiplied by the disabled tint: 1 and 0.5 become 0.8 and 0.4, and alpha
  // falls to 0.5.
  EXPECT_EQ(items[0].color, Color(0.8f, 0.4f, 0.0f, 0.5f));
}

TEST_F(UITest, ToggleFlipsOnClickAndShowsItsMark) {
  RectTransform& rect = Panel("Toggle", root(), {540, 960}, {100, 100});
  auto& toggle = rect.gameObject().AddComponent<Toggle>();
  auto& mark = Panel("Mark", rect.transform(), {540, 960}, {60, 60}).gameObject();
  toggle.SetGraphic(mark.GetComponent<Image>());
  std::vector<bool> changes;
  toggle.onValueChanged().AddListener([&](bool on) { changes.push_back(on); });
  // Assigning the graphic is enough to sync it with the toggle, which starts off.
  EXPECT_FALSE(mark.GetComponent<Image>()->enabled());
  PointerDriver pointer(input, PointerKind::Touch);
  pointer.Down({540, 960});
  pointer.Up({540, 960});
  app.RunFrame();
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark.GetComponent<Image>()->enabled());
  toggle.SetIsOn(true);  // no change, no notification
  // Turns the toggle off without a callback, yet the mark still follows, so changes holds just the
  // true from the tap.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(changes, std::vector<bool>{true});
  EXPECT_FALSE(mark.GetComponent<Image>()->enabled());
}

struct SliderValueCase {
  float min, max;
  bool whole;
  float set;
  float expected;
};

class SliderValueTest : public UITest, public ::testing::WithParamInterface<SliderValueCase> {};

TEST_P(SliderValueTest, ConstrainsTheValue) {
  const SliderValueCase& c = GetParam();
  auto& slider = CreateUIObject(scene, "Slider", &root()).gameObject().AddComponent<Slider>();
  // The maximum goes first so that the 5..5 case does not pass through a range whose minimum
  // exceeds its maximum, as 5 would against the default upper end of 1.
  slider.SetMaxValue(c.max);
  slider.SetMinValue(c.min);
  slider.SetWholeNumbers(c.whole);
  slider.SetValue(c.set);
  EXPECT_FLOAT_EQ(slider.value(), c.expected);
}

// Covers values in range, clamping at both ends, whole numbers and a range of zero length. Halves
// round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 5..5 pins 9 to 5.
INSTANTIATE_TEST_SUITE_P(Values, SliderValueTest,
                         ::testing::Values(SliderValueCase{0, 1, false, 0.25f, 0.25f},
                                           SliderValueCase{0, 1, false, 1.5f, 1.0f},
                                           SliderValueCase{0, 1, false, -2.0f, 0.0f},
                                           SliderValueCase{0, 10, true, 2.5f, 2.0f},
                                           SliderValueCase{0, 10, true, 3.5f, 4.0f},
                                           SliderValueCase{5, 5, false, 9.0f, 5.0f}));

TEST_F(UITest, SliderStretchesItsFillAndPlacesItsHandle) {
  RectTransform& rect = Panel("Bar", root(), {540, 960}, {400, 40});
  auto& slider = rect.gameObject().AddComponent<Slider>();
  RectTransform& fill = CreateUIObject(scene, "Fill", &rect.transform());
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeDelta({0, 0});
  RectTransform& handle = CreateUIObject(scene, "Handle", &rect.transform());
  handle.SetSizeDelta({20, 40});
  slider.SetFillRect(&fill);
  slider.SetHandleRect(&handle);
  std::vector<float> values;
  slider.onValueChanged().AddListener([&](float value) { values.push_back(value); });
  slider.SetValue(0.25f);
  EXPECT_EQ(fill.anchorMax(), glm::vec2(0.25f, 1.0f));
  // A quarter of the 400 wide bar is 100, which puts the handle's centre at 340 + 100 = 440.
  EXPECT_FLOAT_EQ(fill.GetScreenRect().width, 100.0f);
  EXPECT_FLOAT_EQ(handle.GetScreenRect().center().x, 440.0f);
  slider.SetDirection(SliderDirection::RightToLeft);
  EXPECT_EQ(fill.anchorMin(), glm::vec2(0.75f, 0.0f));
  EXPECT_EQ(fill.anchorMax(), glm::vec2(1.0f, 1.0f));
  // Pressing on the bar sets the value under the pointer (the bar spans 340..740).
  slider.SetDirection(SliderDirection::LeftToRight);
  PointerDriver pointer(input, PointerKind::Touch);
  pointer.Down({640, 960});
  app.RunFrame();
  // (640 - 340) / 400 = 0.75; the drag to 400 below gives 60 / 400 = 0.15.
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  pointer.MoveTo({400, 965});
  app.RunFrame();
  EXPECT_NEAR(slider.value(), 0.15f, 1e-5f);
  // One entry each for SetValue, the press and the drag; changing the direction notifies nobody.
  ASSERT_EQ(values.size(), 3u);
  EXPECT_NEAR(values[2], 0.15f, 1e-5f);
  // A display bar does not move under the finger.
  slider.SetInteractable(false);
  // The finger is still down, so an interactable slider would go to 360 / 400 = 0.9.
  pointer.MoveTo({700, 965});
  app.RunFrame();
  EXPECT_NEAR(slider.value(), 0.15f, 1e-5f);
}

TEST_F(UITest, DrawListOrdersCanvasesAndAppliesGroupOpacity) {
  auto& hud = scene.CreateObject("Hud").AddComponent<Canvas>();
  hud.SetSortOrder(10);
  RectTransform& glow = Panel("Glow", hud.transform(), {540, 960}, {1080, 1920});
  RectTransform& group = Element("Group", root(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  group.gameObject().AddComponent<FadeGroup>().SetAlpha(0.5f);
  RectTransform& inner = Element("Inner", group.transform(), {0.5f, 0.5f}, {0, 0}, {500, 500});
  inner.gameObject().AddComponent<FadeGroup>().SetAlpha(0.5f);
  auto& label = Panel("Label", inner.transform(), {540, 960}, {100, 50});
  auto& background = Panel("Background", group.transform(), {540, 960}, {1080, 1920});
  // Background was added after Inner, so without this it would be drawn over the label.
  background.transform().SetAsFirstSibling();

  const auto items = CollectUIDrawList(scene);
  std::vector<std::string> order;
  for (const UIDrawItem& item : items)
    order.push_back(item.graphic->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Background", "Label", "Glow"}));
  EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.5f);
  // Nested groups multiply: 0.5 * 0.5 = 0.25. Background sits under the outer group alone and
  // keeps 0.5.
  EXPECT_FLOAT_EQ(items[1].groupAlpha, 0.25f);
  EXPECT_EQ(items[2].canvas, &hud);
  EXPECT_EQ(items[1].corners[0], glm::vec2(490, 935));
  EXPECT_EQ(items[1].corners[2], glm::vec2(590, 985));
  (void)glow;
  (void)label;
}

TEST_F(UITest, CanvasesOfEqualOrderDrawInSceneOrder) {
  auto& later = scene.CreateObject("Later").AddComponent<Canvas>();
  auto& nested = scene.CreateObject("Holder");
  // Holder has no canvas, so Inside still counts as a root canvas despite having a parent.
  auto& inside = scene.CreateObject("Inside", &nested.transform()).AddComponent<Canvas>();
  EXPECT_EQ(CollectRootCanvases(scene), (std::vector<Canvas*>{canvas, &later, &inside}));
  canvas->transform().SetAsLastSibling();
  EXPECT_EQ(CollectRootCanvases(scene), (std::vector<Canvas*>{&later, &inside, canvas}));
  // A canvas inside another canvas's tree is part of it, not a canvas of its own.
  inside.transform().SetParent(&later.transform(), false);
  EXPECT_EQ(CollectRootCanvases(scene), (std::vector<Canvas*>{&later, canvas}));
  later.gameObject().SetActive(false);
  EXPECT_EQ(CollectRootCanvases(scene), (std::vector<Canvas*>{canvas}));
}

}  // namespace
}  // namespace engine::testing
