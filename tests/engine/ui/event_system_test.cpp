#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "ui_test_support.h"

namespace engine::testing {
namespace {

using Journal = std::vector<std::string>;

// A full-screen touch panel under a button, as on the game screen.
struct PointerTest : UITest, ::testing::WithParamInterface<PointerKind> {
  Journal journal;
  // Members are built in this order, after the UITest base, so input already exists here and its
  // platform is set before the panels are created.
  PointerDriver pointer{input, GetParam()};
  RectTransform& panel = Panel("Panel", root(), {540, 960}, {1080, 1920});
  // Covers x 390 to 690 and y 450 to 550. The presses at (100, 1500) below therefore miss it and
  // reach the panel alone.
  RectTransform& button = Panel("Button", panel.transform(), {540, 500}, {300, 100});

  PointerTest() {
    panel.gameObject().AddComponent<PointerRecorder>().journal = &journal;
    button.gameObject().AddComponent<PointerRecorder>().journal = &journal;
    // The panel fills the screen, so a mouse starting anywhere on it would already have entered
    // it. Starting outside lets the first Down produce the enter events for both kinds of pointer.
    if (GetParam() == PointerKind::Mouse) input.FeedMouseMove({-10, -10});  // off the screen
    app.RunFrame();
  }
  // The events of one frame after feeding it.
  Journal Frame() {
    // Clearing before the frame also drops whatever an earlier frame recorded without being read,
    // such as the one in the constructor.
    journal.clear();
    app.RunFrame();
    return journal;
  }
};

TEST_P(PointerTest, TapOnAButtonClicksIt) {
  pointer.Down({540, 500});
  // Enter runs from the innermost object outwards and comes before the press. Down goes to the
  // button alone, because it has a handler of its own and the event stops there.
  EXPECT_EQ(Frame(), (Journal{"Button.enter", "Panel.enter", "Button.down"}));
  // The release is about 7.1 pixels from the press, under the default drag threshold of 10, so it
  // is still a click and no drag begins.
  pointer.Up({545, 505});
  Journal release = Frame();
  if (GetParam() == PointerKind::Touch) {
    // A lifted finger points at nothing, so both objects are left in the same frame, the inner one
    // first and after the click.
    EXPECT_EQ(release, (Journal{"Button.up", "Button.click", "Button.exit", "Panel.exit"}));
  } else {
    // The mouse stays over the button after the release.
    EXPECT_EQ(release, (Journal{"Button.up", "Button.click"}));
  }
}

TEST_P(PointerTest, PressAndReleaseWithinOneFrameStillClicks) {
  pointer.Down({540, 500});
  // Both changes are waiting when the frame starts. Looking at the pointer's final state alone
  // would show no press at all, so each change has to be handled in turn.
  pointer.Up({540, 500});
  Journal events = Frame();
  // Guards the range of five taken below. The comparison stops there because a touch adds exit
  // events after the click and a mouse does not.
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(Journal(events.begin(), events.begin() + 5),
            (Journal{"Button.enter", "Panel.enter", "Button.down", "Button.up", "Button.click"}));
}

TEST_P(PointerTest, ReleasingElsewhereSendsUpToThePressedObjectWithoutAClick) {
  pointer.Down({540, 500});
  Frame();
  pointer.MoveTo({540, 700});  // off the button, still on the panel
  // The move of 200 pixels passes the threshold. The drag belongs to the button that took the
  // press, even though the pointer has left it, and the panel stays entered because it still lies
  // under the pointer.
  EXPECT_EQ(Frame(), (Journal{"Button.exit", "Button.beginDrag", "Button.drag"}));
  pointer.Up({540, 700});
  Journal release = Frame();
  EXPECT_EQ(Journal(release.begin(), release.begin() + 2),
            (Journal{"Button.up", "Button.endDrag"}));
  // Counts over the whole frame, so a click at any place in the order fails. The panel is under
  // the release but did not take the press, so it gets no click either.
  EXPECT_EQ(std::count(release.begin(), release.end(), "Button.click"), 0);
  EXPECT_EQ(std::count(release.begin(), release.end(), "Panel.click"), 0);
}

TEST_P(PointerTest, DragStartsAtTheThresholdAndReportsEachMove) {
  pointer.Down({100, 1500});
  EXPECT_EQ(Frame(), (Journal{"Panel.enter", "Panel.down"}));
  pointer.MoveTo({106, 1508});  // 10 pixels from the press: the default threshold
  // A distance equal to the threshold is enough: a step of 6 by 8 is exactly 10 long. The first
  // drag event comes in the same frame as beginDrag.
  EXPECT_EQ(Frame(), (Journal{"Panel.beginDrag", "Panel.drag"}));
  EXPECT_EQ(Frame(), Journal{});  // no movement, no drag event
  pointer.MoveTo({150, 1508});
  EXPECT_EQ(Frame(), (Journal{"Panel.drag"}));
  auto& recorder = *panel.gameObject().GetComponent<PointerRecorder>();
  // Frame() clears the journal but not this list, so it holds the drags of all frames so far.
  // Stopping on a wrong count protects the indexing below.
  ASSERT_EQ(recorder.drags.size(), 2u);
  // The first delta covers the whole way from the press, (106 - 100, 1508 - 1500). The next one is
  // measured from the previous position, 150 - 106 = 44, while pressPosition stays where the
  // finger went down.
  EXPECT_EQ(recorder.drags[0].delta, glm::vec2(6, 8));
  EXPECT_EQ(recorder.drags[1].delta, glm::vec2(44, 0));
  EXPECT_EQ(recorder.drags[1].position, glm::vec2(150, 1508));
  EXPECT_EQ(recorder.drags[1].pressPosition, glm::vec2(100, 1500));
  EXPECT_TRUE(recorder.drags[1].dragging);
  pointer.Up({150, 1508});
  Journal release = Frame();
  // Released over the object that took the press and the drag: the click still counts.
  EXPECT_EQ(Journal(release.begin(), release.begin() + 3),
            (Journal{"Panel.up", "Panel.click", "Panel.endDrag"}));
}

TEST_P(PointerTest, MovementBelowTheThresholdIsNoDrag) {
  scene.GetSystem<UIEventSystem>().SetDragThreshold(20.0f);
  pointer.Down({100, 1500});
  Frame();
  pointer.MoveTo({111, 1515});  // 18.6 pixels away
  EXPECT_EQ(Frame(), Journal{});
  // The distance counts from the press and not from the last frame: this step is just 1 by 1, but
  // (12, 16) from the press is 20 long.
  pointer.MoveTo({112, 1516});  // 20 pixels away
  EXPECT_EQ(Frame(), (Journal{"Panel.beginDrag", "Panel.drag"}));
}

// On a screen of three pixels per logical pixel the finger travels as far before a drag.
TEST_P(PointerTest, TheThresholdIsCountedInLogicalPixels) {
  screen.SetPixelsPerPoint(3.0f);
  pointer.Down({100, 1500});
  Frame();
  pointer.MoveTo({100, 1524});  // 24 pixels, 8 logical pixels
  EXPECT_EQ(Frame(), Journal{});
  pointer.MoveTo({100, 1530});  // the default 10 logical pixels
  EXPECT_EQ(Frame(), (Journal{"Panel.beginDrag", "Panel.drag"}));
}

TEST_P(PointerTest, AHandlerThatDoesNotWaitForTheThresholdDragsFromThePress) {
  auto& recorder = *panel.gameObject().GetComponent<PointerRecorder>();
  recorder.waitsForThreshold = false;
  pointer.Down({100, 1500});
  Frame();
  pointer.MoveTo({101, 1500});
  EXPECT_EQ(Frame(), (Journal{"Panel.beginDrag", "Panel.drag"}));
  ASSERT_EQ(recorder.drags.size(), 1u);
  EXPECT_EQ(recorder.drags[0].delta, glm::vec2(1, 0));
  pointer.Up({101, 1500});
  Journal release = Frame();
  ASSERT_GE(release.size(), 3u);
  EXPECT_EQ(Journal(release.begin(), release.begin() + 3),
            (Journal{"Panel.up", "Panel.click", "Panel.endDrag"}));

  // The button on the panel keeps its threshold: a jittery tap still clicks it.
  Frame();
  pointer.Down({540, 500});
  Frame();
  pointer.MoveTo({543, 502});
  EXPECT_EQ(Frame(), Journal{});
  pointer.Up({543, 502});
  Journal tap = Frame();
  ASSERT_GE(tap.size(), 2u);
  EXPECT_EQ(Journal(tap.begin(), tap.begin() + 2), (Journal{"Button.up", "Button.click"}));
}

TEST_P(PointerTest, HandlersOnParentsReceiveEventsOfPlainChildren) {
  // A label over the button with its own raycast target and no handlers.
  RectTransform& label = Panel("Label", button.transform(), {540, 500}, {100, 40});
  app.RunFrame();
  pointer.Down({540, 500});
  Journal press = Frame();
  // The enter events come first in the frame, so the last entry shows who took the press: the
  // label has no handler and its parent receives it.
  EXPECT_EQ(press.back(), "Button.down");
  // hovered() names the object that was hit, not the ancestor that handled the event.
  EXPECT_EQ(scene.GetSystem<UIEventSystem>().hovered(), &label.gameObject());
}

INSTANTIATE_TEST_SUITE_P(BothPointers, PointerTest,
                         ::testing::Values(PointerKind::Mouse, PointerKind::Touch), KindName);

// A button inside a draggable list: dragging the list from the button takes the press away.
TEST_F(UITest, DragTakenByAParentCancelsTheChildsClick) {
  Journal journal;
  RectTransform& list = Panel("List", root(), {540, 960}, {600, 800});
  auto& listRecorder = list.gameObject().AddComponent<PointerRecorder>();
  listRecorder.journal = &journal;
  RectTransform& item = Panel("Item", list.transform(), {540, 960}, {500, 100});
  // Has no drag handlers, so a drag that starts on the item goes up to the list. It has no enter
  // or exit handler either, which is why the journal shows those for the list alone.
  item.gameObject().AddComponent<ClickRecorder>().journal = &journal;
  PointerDriver pointer(input, PointerKind::Touch);
  pointer.Down({540, 960});
  app.RunFrame();
  pointer.MoveTo({540, 940});
  app.RunFrame();
  pointer.MoveTo({540, 960});
  // The finger is back over the item when it lifts. Without the press having been cancelled, this
  // would count as a click.
  pointer.Up({540, 960});
  app.RunFrame();
  // The item gets its up between the list's beginDrag and first drag, long before the finger
  // lifts. The real release then brings it neither a second up nor a click.
  EXPECT_EQ(journal, (Journal{"List.enter", "Item.down", "List.beginDrag", "Item.up", "List.drag",
                              "List.drag", "List.endDrag", "List.exit"}));
}

TEST_F(UITest, MouseHoverSendsEnterAndExitWithoutAPress) {
  Journal journal;
  RectTransform& card = Panel("Card", root(), {300, 300}, {200, 200});
  card.gameObject().AddComponent<PointerRecorder>().journal = &journal;
  input.FeedMouseMove({300, 300});
  app.RunFrame();
  // Still inside the card, which spans x 200 to 400, so enter must not be sent again.
  input.FeedMouseMove({310, 300});
  app.RunFrame();
  input.FeedMouseMove({900, 300});
  app.RunFrame();
  EXPECT_EQ(journal, (Journal{"Card.enter", "Card.exit"}));
}

TEST_F(UITest, OnlyTheFirstFingerIsFollowed) {
  Journal journal;
  RectTransform& left = Panel("Left", root(), {270, 960}, {540, 1920});
  RectTransform& right = Panel("Right", root(), {810, 960}, {540, 1920});
  left.gameObject().AddComponent<ClickRecorder>().journal = &journal;
  right.gameObject().AddComponent<ClickRecorder>().journal = &journal;
  // No PointerDriver is used here to select touch input, because it feeds one finger only and this
  // test needs two.
  input.SetMobilePlatform(true);
  input.FeedTouch(0, TouchPhase::Began, {100, 100});
  app.RunFrame();
  input.FeedTouch(1, TouchPhase::Began, {900, 100});
  app.RunFrame();
  input.FeedTouch(0, TouchPhase::Ended, {100, 100});
  app.RunFrame();
  // The second finger was down before the first lifted; it does not become the pointer.
  input.FeedTouch(1, TouchPhase::Ended, {900, 100});
  app.RunFrame();
  EXPECT_EQ(journal, (Journal{"Left.down", "Left.up", "Left.click"}));
}

struct FadeGroupHitCase {
  const char* name;
  bool blocksRaycasts;
  bool interactable;
  // Name of the object that should be hit, compared both with the hovered object during the press
  // and with a direct raycast after the release.
  const char* expectedHit;
  int expectedClicks;
};
std::ostream& operator<<(std::ostream& out, const FadeGroupHitCase& c) {
  return out << c.name;
}

class FadeGroupHitTest : public UITest, public ::testing::WithParamInterface<FadeGroupHitCase> {};

// A popup in a fade group over the play field; the group sits inside an outer group that
// stays fully on.
TEST_P(FadeGroupHitTest, GroupsDecideWhoCatchesTheTouch) {
  const FadeGroupHitCase& c = GetParam();
  RectTransform& field = Panel("Field", root(), {540, 960}, {1080, 1920});
  // Outer and Popup are made without an image, so they carry their groups but cannot be hit
  // themselves. That leaves Ok and Field as the possible results.
  RectTransform& outer = Element("Outer", root(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  outer.gameObject().AddComponent<FadeGroup>();
  RectTransform& popup = Element("Popup", outer.transform(), {0.5f, 0.5f}, {0, 0}, {800, 800});
  auto& group = popup.gameObject().AddComponent<FadeGroup>();
  group.SetBlocksRaycasts(c.blocksRaycasts);
  group.SetInteractable(c.interactable);
  RectTransform& ok = Panel("Ok", popup.transform(), {540, 960}, {300, 120});
  int clicks = 0;
  ok.gameObject().AddComponent<Button>().onClick().AddListener([&] { ++clicks; });
  app.RunFrame();

  PointerDriver pointer(input, PointerKind::Touch);
  pointer.Down({540, 960});
  app.RunFrame();
  // Read while the finger is still down, since lifting it ends the hover.
  EXPECT_EQ(scene.GetSystem<UIEventSystem>().hovered()->name(), c.expectedHit);
  pointer.Up({540, 960});
  app.RunFrame();
  EXPECT_EQ(clicks, c.expectedClicks);
  EXPECT_EQ(UIRaycast(scene, {540, 960})->name(), c.expectedHit);
  (void)field;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, FadeGroupHitTest,
    ::testing::Values(FadeGroupHitCase{"Catching", true, true, "Ok", 1},
                      // Not interactable: the button still catches the touch but does not click.
                      FadeGroupHitCase{"NotInteractable", true, false, "Ok", 0},
                      // Not catching: the touch goes through to the field below.
                      FadeGroupHitCase{"LetsTouchesThrough", false, true, "Field", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One group that lets touches through is enough for everything below it, even where a nested group
// keeps its default of catching them.
TEST_F(UITest, AnOuterGroupThatLetsTouchesThroughAppliesToNestedGroups) {
  RectTransform& field = Panel("Field", root(), {540, 960}, {1080, 1920});
  RectTransform& outer = Element("Outer", root(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  outer.gameObject().AddComponent<FadeGroup>().SetBlocksRaycasts(false);
  RectTransform& inner = Element("Inner", outer.transform(), {0.5f, 0.5f}, {0, 0}, {500, 500});
  inner.gameObject().AddComponent<FadeGroup>();
  RectTransform& card = Panel("Card", inner.transform(), {540, 960}, {200, 200});
  EXPECT_EQ(UIRaycast(scene, {540, 960}), &field.gameObject());
  // Unless the inner group ignores the groups above it.
  inner.gameObject().GetComponent<FadeGroup>()->SetIgnoreParentGroups(true);
  EXPECT_EQ(UIRaycast(scene, {540, 960}), &card.gameObject());
}

TEST_F(UITest, RaycastFollowsDrawOrder) {
  RectTransform& back = Panel("Back", root(), {500, 500}, {400, 400});
  RectTransform& front = Panel("Front", root(), {500, 500}, {200, 200});
  EXPECT_EQ(UIRaycast(scene, {500, 500}), &front.gameObject());
  // Siblings are drawn in order, so the first one lies lowest and the larger back panel now covers
  // this one.
  front.transform().SetAsFirstSibling();
  EXPECT_EQ(UIRaycast(scene, {500, 500}), &back.gameObject());
  // A later canvas with a higher sort order lies above the whole first canvas.
  auto& overlay = scene.CreateObject("Overlay").AddComponent<Canvas>();
  overlay.SetSortOrder(5);
  RectTransform& top = Panel("Top", overlay.transform(), {500, 500}, {50, 50});
  // The list runs from the topmost object down: the higher canvas first, then the first canvas
  // with its new sibling order.
  EXPECT_EQ(UIRaycastAll(scene, {500, 500}),
            (std::vector<GameObject*>{&top.gameObject(), &back.gameObject(), &front.gameObject()}));
  overlay.SetSortOrder(-5);
  EXPECT_EQ(UIRaycast(scene, {500, 500}), &back.gameObject());
  // Hidden, disabled and non-target graphics catch nothing.
  back.gameObject().SetActive(false);
  // Each step takes away the current candidates in a different way: the object inactive, the
  // target flag off, and below the component disabled. The hit falls through to what is left, and
  // finally to null.
  front.gameObject().GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(UIRaycast(scene, {500, 500}), &top.gameObject());
  top.gameObject().GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(UIRaycast(scene, {500, 500}), nullptr);
}

TEST_F(UITest, TextsDoNotCatchTouchesByDefault) {
  RectTransform& label = CreateUIObject(scene, "Label", &root());
  auto& text = label.gameObject().AddComponent<Text>();
  // The label has no image and its text is no target at first. Changing that flag alone makes the
  // same point hit, so the miss is not a matter of placement.
  EXPECT_EQ(UIRaycast(scene, {540, 960}), nullptr);
  text.SetRaycastTarget(true);
  EXPECT_EQ(UIRaycast(scene, {540, 960}), &label.gameObject());
}

}  // namespace
}  // namespace engine::testing
