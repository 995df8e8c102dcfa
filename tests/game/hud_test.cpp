/*
 * Drives the HUD widgets through the events they listen to and checks what they display. SetUp
 * loads one JSON template holding every widget, adds a game controller and a level, and
 * initialises the health, ammunition and progress widgets before the first frame. Each test then
 * raises an event or calls a widget, and reads the text, slider, image or fade group on the same
 * object. Effects that take time are checked after advancing app_, immediate ones without running
 * a frame.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ui/ButtonLevelMeleeCombat.h"
#include "game/ui/HpBar.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/ScreenGlow.h"
#include "game/ui/UIAmmo.h"
#include "game/ui/UICurrentLevel.h"
#include "tests/core/game_test_support.h"

namespace Game::UI {
namespace {

using BaseCore::Controllers;
using BaseCore::Events;

// Paths start below the root "Hud", so a widget sitting beside its target names its own object.
// Ammo/Root is a child on purpose of the layout: switching it off leaves the object with UIAmmo
// active. Glow is loaded inactive.
constexpr const char* kHud = R"({"template": {"name": "Hud", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "HpBar", "components": [{"type": "RectTransform"}, {"type": "FadeGroup", "fields": {"alpha": 0}},
      {"type": "Slider", "fields": {"interactable": false}},
      {"type": "HpBar", "fields": {"_canvasGroup": {"path": "HpBar"}, "_slider": {"path": "HpBar"}}}]},
    {"name": "Ammo", "components": [{"type": "RectTransform"}, {"type": "FadeGroup"}, {"type": "Text"},
      {"type": "UIAmmo", "fields": {"_rtRoot": {"path": "Ammo/Root"}, "_canvasGroup": {"path": "Ammo"},
                                    "_textCounter": {"path": "Ammo"}}}],
      "children": [{"name": "Root", "components": [{"type": "RectTransform"}]}]},
    {"name": "Progress", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Text"},
      {"type": "ProgressBar", "fields": {"_scale": {"path": "Progress"}, "_textLevel": {"path": "Progress"}}}]},
    {"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "UICurrentLevel", "fields": {"text": {"path": "Caption"}}}]},
    {"name": "Glow", "active": false, "components": [{"type": "RectTransform"},
      {"type": "FadeGroup", "fields": {"alpha": 0}},
      {"type": "ScreenGlow", "fields": {"_canvasGroup": {"path": "Glow"}}}]},
    {"name": "Melee", "components": [{"type": "RectTransform"}, {"type": "FadeGroup"},
      {"type": "ButtonLevelMeleeCombat", "fields": {"_canvasGroup": {"path": "Melee"}}}]}]}})";

// The HUD widgets on one canvas, set up as the screen controller and the game controller do.
class HudTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    app_.scene().GetSystem<engine::Screen>().SetSize(1080, 1920);
    BaseCore::testing::WriteText(assetsRoot_ / "hud.json", kHud);
    engine::Result<engine::GameObject*> root = assets_.Template("hud.json");
    ASSERT_TRUE(root) << root.error();
    hud_ = &app_.scene().Instantiate(*root.value(), nullptr);
    game_ = &app_.scene().CreateObject("Game").AddComponent<GameController>();
    Controllers::Game = game_;
    level_ = &app_.scene().CreateObject("Level").AddComponent<Level>();
    // Five is the full health that the health-bar test measures its fractions against.
    Widget<HpBar>("HpBar").Initiation(5);
    Widget<UIAmmo>("Ammo").Initiation();
    Widget<ProgressBar>("Progress").Initiation();
    app_.RunFrame();
  }

  // The path must name an existing object that carries a T, since the result is dereferenced. The
  // checks are EXPECT because gtest's ASSERT macros work only in functions returning void.
  // includeInactive merely silences the missing-component check.
  template <class T>
  T& Widget(const std::string& path, bool includeInactive = false) {
    engine::Transform* object = hud_->transform().Find(path);
    EXPECT_TRUE(object) << path;
    T* found = object->gameObject().GetComponent<T>();
    EXPECT_TRUE(found || includeInactive) << path;
    return *found;
  }
  std::string TextOf(const std::string& path) { return Widget<engine::Text>(path).text(); }

  engine::GameObject* hud_ = nullptr;
  GameController* game_ = nullptr;
  Level* level_ = nullptr;
};

TEST_F(HudTest, TheHealthBarFillsWithHealthLostAndShowsOnlyWhileHurt) {
  engine::Slider& slider = Widget<engine::Slider>("HpBar");
  engine::FadeGroup& group = Widget<engine::FadeGroup>("HpBar");
  HpBar& bar = Widget<HpBar>("HpBar");

  // The slider shows the share lost: (5 - 3) / 5 = 0.4. The bar is fully visible by 0.1 s, and the
  // slider has arrived by 0.25 s.
  Events::HpChanged(3);
  app_.RunSeconds(0.1f);
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  app_.RunSeconds(0.15f);
  EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
  EXPECT_TRUE(bar.IsShow());

  // Full health empties the slider and also fades the bar out, both within 0.35 s.
  Events::HpChanged(5);
  app_.RunSeconds(0.35f);
  EXPECT_NEAR(slider.value(), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  EXPECT_FALSE(bar.IsShow());

  // Below zero counts as empty; a checkpoint cleared hides the bar however hurt the player is.
  Events::HpChanged(-3);
  // Health of -3 is treated as 0, so the share lost is 5 / 5 = 1 and not 8 / 5.
  app_.RunSeconds(0.25f);
  EXPECT_NEAR(slider.value(), 1.0f, 1e-5f);
  bar.Hide(0.3f);
  app_.RunSeconds(0.35f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(HudTest, TheAmmunitionCounterShowsNoNegativeCountAndOnlyInShootingLevels) {
  // Only the count is held at zero; the maximum is printed as given, so -1 of 6 reads "0/6". The
  // text changes within the event call, with no frame between.
  const struct {
    int value, maxValue;
    const char* shown;
  } cases[] = {{3, 6, "3/6"}, {-1, 6, "0/6"}, {0, 30, "0/30"}};
  for (const auto& c : cases) {
    Events::AmountBulletsHasChanged(c.value, c.maxValue);
    EXPECT_EQ(TextOf("Ammo"), c.shown);
  }
  engine::GameObject& root = hud_->transform().Find("Ammo/Root")->gameObject();
  // The event alone switches the counter; the level object is not changed here.
  Events::GameTypeChanged(BaseCore::GameType::MeleeCombat);
  EXPECT_FALSE(root.activeSelf());
  Events::GameTypeChanged(BaseCore::GameType::Shooting);
  EXPECT_TRUE(root.activeSelf());
}

TEST_F(HudTest, TheProgressBarFollowsThePathAndNamesTheLevelOrTheBonus) {
  engine::Image& fill = Widget<engine::Image>("Progress");
  // The event carries a zero-based index, so 4 is shown as "5".
  Events::LevelCreatedComplete(*level_, 4);
  EXPECT_EQ(TextOf("Progress"), "5");
  Events::UpdateProgress(0.3f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.3f);
  // Progress updates apply at once, while a reset is given 0.15 s to bring the bar back to empty.
  Widget<ProgressBar>("Progress").ResetProgress();
  app_.RunSeconds(0.15f);
  EXPECT_FLOAT_EQ(fill.fillAmount(), 0.0f);

  // The bonus flag outranks the index: the same level 4 now reads "B".
  game_->IsLoadedBonusLevel = true;
  Events::LevelCreatedComplete(*level_, 4);
  EXPECT_EQ(TextOf("Progress"), "B");
}

TEST_F(HudTest, TheMenuCaptionNamesTheLevelAboutToBeBuilt) {
  // The caption stays blank until a level is announced, even though SetUp has already run a frame.
  EXPECT_EQ(TextOf("Caption"), "");
  Events::BeginOfLevelCreation(2);
  EXPECT_EQ(TextOf("Caption"), "关卡 3");
  game_->IsLoadedBonusLevel = true;
  Events::BeginOfLevelCreation(2);
  EXPECT_EQ(TextOf("Caption"), "BONUS LEVEL");
}

TEST_F(HudTest, TheGlowFlashesAndFadesAndTurningItOffStopsTheFade) {
  ScreenGlow& glow = Widget<ScreenGlow>("Glow");
  engine::FadeGroup& group = Widget<engine::FadeGroup>("Glow");
  glow.Show();
  EXPECT_TRUE(glow.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  // The fade is under way at 0.6 s and finished by 1.3 s in total.
  app_.RunSeconds(0.6f);
  EXPECT_GT(group.alpha(), 0.0f);
  EXPECT_LT(group.alpha(), 1.0f);
  app_.RunSeconds(0.7f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);

  glow.Show();
  app_.RunSeconds(0.2f);
  // Turning off takes effect at once, in the middle of a fade. The 1.5 s that follow outlast a
  // whole fade, so one still running would have had time to write the alpha again.
  glow.TurnOff();
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  EXPECT_FALSE(glow.gameObject().activeSelf());
  app_.RunSeconds(1.5f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(HudTest, TheBonusButtonHidesWithoutMeleeLevelsAndForAMomentAfterAClick) {
  ButtonLevelMeleeCombat& button = Widget<ButtonLevelMeleeCombat>("Melee");
  engine::FadeGroup& group = Widget<engine::FadeGroup>("Melee");
  // Created transparent; with no catalogue of melee levels it stays off.
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  button.Initiation();
  EXPECT_FALSE(button.gameObject().activeSelf());

  // The game controller has no bonus level to load here; the button goes all the same.
  Controllers::Game = nullptr;
  // Initiation switched the button off, so it is switched on and made opaque by hand to give the
  // click something to fade.
  button.gameObject().SetActive(true);
  group.SetAlpha(1.0f);
  button.ButtonClick();
  button.ButtonClick();  // a second touch while the first is handled is ignored
  EXPECT_TRUE(button.IsButtonClick());
  // By 0.2 s the button is almost transparent but still active; by 0.35 s it is inactive and the
  // click flag is cleared, which ends the time in which further touches are ignored.
  app_.RunSeconds(0.2f);
  EXPECT_TRUE(button.gameObject().activeSelf());
  EXPECT_LT(group.alpha(), 0.05f);
  app_.RunSeconds(0.15f);
  EXPECT_FALSE(button.IsButtonClick());
  EXPECT_FALSE(button.gameObject().activeSelf());
}

}  // namespace
}  // namespace Game::UI
