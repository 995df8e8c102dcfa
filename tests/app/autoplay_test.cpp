/*
 * Runs the bot against small scenes and checks when and what it taps. The input hook feeds the bot
 * the current scene, the frames turn its taps into button clicks, and listeners note each click
 * with its game time. The tests place buttons, run frames for a span of game time and compare the
 * notes with the bot's reaction limits.
 */
#include "app/Autoplay.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/ui/fade_group.h"
#include "game/ui/UICheckPointDestructibleDoor.h"
#include "tests/app/ui_fixture.h"

namespace app {
namespace {

// The bot plays from the input hook; each click is noted with the game time it came at.
class AutoplayTest : public testing::UiFixture {
 protected:
  AutoplayTest() {
    app_.SetInputHook([this] { bot_.Feed(scene()); });
  }

  engine::Button& AddClickTimedButton(std::string name, glm::vec2 center) {
    engine::Button& button = AddButton(name, center, {300, 120});
    // The name is captured by value because the listener outlives this call.
    button.onClick().AddListener([this, name] {
      clickTimes_.push_back({name, app_.clock().time()});
    });
    return button;
  }
  void RunFor(double seconds) {
    // Summed frame steps can land a hair below the end; the slack keeps that from costing an extra
    // frame.
    const double end = app_.clock().time() + seconds - 1e-6;
    while (app_.clock().time() < end)
      app_.RunFrame();
  }

  struct Click {
    std::string name;
    double time;
  };
  Autoplay bot_;
  std::vector<Click> clickTimes_;
};

TEST_F(AutoplayTest, TapsAScreenButtonNoSoonerThanAPersonWould) {
  // The button appears well into the run, so a reaction counted from the start of the run would
  // show up as a tap that is too early.
  RunFor(1.0);
  const double shown = app_.clock().time();
  AddClickTimedButton("ButtonContinue", {540, 400});
  const BotSkill& skill = bot_.skill();
  RunFor(skill.reactionMinSeconds - 0.05);
  EXPECT_TRUE(clickTimes_.empty()) << "tapped at once";
  // Together with the run before it this reaches the longest reaction plus 0.05 s.
  RunFor(skill.reactionMaxSeconds - skill.reactionMinSeconds + 0.1);
  ASSERT_EQ(clickTimes_.size(), 1u);
  EXPECT_GE(clickTimes_[0].time - shown, skill.reactionMinSeconds - 1e-6);
  EXPECT_LE(clickTimes_[0].time - shown, skill.reactionMaxSeconds + 0.05);

  // A button that stays up is tapped again, each tap a reaction apart.
  RunFor(2.0);
  ASSERT_GE(clickTimes_.size(), 3u);
  for (size_t i = 1; i < clickTimes_.size(); ++i)
    EXPECT_GE(clickTimes_[i].time - clickTimes_[i - 1].time, skill.reactionMinSeconds - 1e-6);
  // Equal counts mean that no tap landed beside a button.
  EXPECT_EQ(bot_.taps(), static_cast<int>(clickTimes_.size()));
}

TEST_F(AutoplayTest, TapsOnlyButtonsThatWouldRespond) {
  // Each button is ruled out in its own way: switched off, covered by another, inside a disabled
  // group, or under a name the bot does not tap.
  engine::Button& off = AddClickTimedButton("ButtonContinue", {200, 300});
  off.SetInteractable(false);
  AddClickTimedButton("ButtonRestart", {540, 1000});
  AddButton("Cover", {540, 1000}, {400, 200});  // over the restart button
  engine::Button& grouped = AddClickTimedButton("ButtonContinue", {540, 1600});
  grouped.gameObject().AddComponent<engine::FadeGroup>().SetInteractable(false);
  AddClickTimedButton("ButtonElsewhere", {800, 300});
  RunFor(2.0);
  // The message is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(clickTimes_.empty()) << clickTimes_.front().name;

  grouped.gameObject().GetComponent<engine::FadeGroup>()->SetInteractable(true);
  RunFor(0.5);
  ASSERT_EQ(clickTimes_.size(), 1u);
  EXPECT_EQ(clickTimes_[0].name, "ButtonContinue");
}

TEST_F(AutoplayTest, ContinueComesBeforeRestart) {
  AddClickTimedButton("ButtonRestart", {540, 400});
  // Added second, so creation order alone would favour the restart button.
  AddClickTimedButton("ButtonContinue", {540, 1400});
  RunFor(0.5);
  ASSERT_EQ(clickTimes_.size(), 1u);
  EXPECT_EQ(clickTimes_[0].name, "ButtonContinue");
}

TEST_F(AutoplayTest, TapsTheDoorOverlayOnceItIsShown) {
  engine::AssetStore assets(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets");
  engine::Result<engine::GameObject*> overlayTemplate = assets.Template("ui/checkpoint_door.json");
  ASSERT_TRUE(overlayTemplate) << overlayTemplate.error();
  engine::GameObject& overlay =
      scene().Instantiate(*overlayTemplate.value(), &canvas_->transform());
  auto* door = overlay.GetComponent<Game::UI::UICheckPointDestructibleDoor>();
  ASSERT_NE(door, nullptr);

  RunFor(1.0);
  EXPECT_EQ(bot_.taps(), 0) << "the overlay is still transparent";
  door->Show();
  int downs = 0;
  double firstDown = -1.0;
  const double shown = app_.clock().time();
  // The door has no click listener here, so the loop watches for the button press itself, frame by
  // frame.
  while (app_.clock().time() < shown + 1.0) {
    app_.RunFrame();
    if (!input().GetMouseButtonDown()) continue;
    if (downs++ == 0) firstDown = app_.clock().time();
  }
  EXPECT_GE(downs, 1);
  EXPECT_GE(firstDown - shown, bot_.skill().reactionMinSeconds);

  door->Hide();
  RunFor(1.0);
  // Counted a second after hiding, so a tap already under way does not matter.
  const int tapsAfterHide = bot_.taps();
  RunFor(1.0);
  EXPECT_EQ(bot_.taps(), tapsAfterHide) << "a hidden overlay waits for no tap";
}

}  // namespace
}  // namespace app
