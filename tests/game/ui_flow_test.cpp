/*
 * Runs the game's interface in a live scene and steps it frame by frame, checking when fades end,
 * which groups take touches and when a level starts. The fixture builds a small UI tree from
 * inline JSON, but takes its overlay screens from the game's own assets. Tests act through
 * `UIController`, the start button or the global events, advance the clock, then read fade groups,
 * event counters or the runtime canvas's children. Settings, player state and current game
 * controller are reached through process-wide `App` and `Controllers`, so the fixture must set
 * these up before a test acts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "core/analytics/VibrationsController.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/services/haptics.h"
#include "engine/ui/fade_group.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ui/ButtonClickHandler.h"
#include "game/ui/ButtonStartLevel.h"
#include "game/ui/Curtain.h"
#include "game/ui/UICheckPointDestructibleDoor.h"
#include "game/ui/UICheckPointStart.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/core/game_test_support.h"

namespace Game::UI {
namespace {

using BaseCore::Controllers;
using BaseCore::Events;

// The interface as the scene holds it: the three groups, the curtain and the widgets under one
// controller, the screen templates of the game's own assets, and a game controller that has
// finished its initiation on the main screen.
class UIFlowTest : public BaseCore::testing::GameStateTest {
 protected:
  // The base fixture comes first, since everything below uses its scene and asset store. The 1080
  // by 1920 screen size fixes the coordinates that the tap test relies on.
  void SetUp() override {
    GameStateTest::SetUp();
    engine::Scene& scene = app_.scene();
    scene.GetSystem<engine::Screen>().SetSize(1080, 1920);
    runtimeCanvas_ = &scene.CreateObject("RuntimeCanvas").transform();
    // Each screen template goes into `settings_`, whose address `App::Init` receives below. The
    // win screen is not set here; its own test adds it.
    settings_.Game.prefabsUI.checkPointStart = Template("ui/checkpoint_start.json");
    settings_.Game.prefabsUI.checkPointDestructibleDoor = Template("ui/checkpoint_door.json");
    settings_.Game.prefabsUI.tutorialScreen = Template("ui/tutorial_screen.json");
    settings_.Game.prefabsUI.loseScreen = Template("ui/lose_screen.json");
    BaseCore::App::Init(nullptr, nullptr, runtimeCanvas_, {}, &settings_, &state_, nullptr,
                        nullptr);

    // Paths are relative to the template's root, and several fields share one because a single
    // object carries several components. The anchors from 0 to 1 with no size delta stretch Main,
    // Game, Menu and Start over the whole parent, so a tap at the screen's centre lands on the
    // start button. Game begins with alpha 0, Menu visible.
    BaseCore::testing::WriteText(assetsRoot_ / "ui_root.json", R"({"template": {"name": "UI",
      "components": [{"type": "Canvas"}, {"type": "UIController", "fields": {
        "_mainCanvas": {"path": "Main"}, "_gameScreenCanvas": {"path": "Main/Game"},
        "_menuScreenCanvas": {"path": "Main/Menu"}, "_uiSettingsMenu": {"path": "Main/Menu"},
        "_curtain": {"path": "Curtain"}, "_progressBar": {"path": "Main/Game"},
        "_uiAmmo": {"path": "Main/Game"}, "_hpBar": {"path": "Main/Game"},
        "_screenGlow": {"path": "Main/Game"}, "_buttonLevelMeleeCombat": {"path": "Main/Menu/Melee"}}}],
      "children": [
        {"name": "Main", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "FadeGroup"}], "children": [
          {"name": "Game", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "FadeGroup", "fields": {"alpha": 0}},
            {"type": "ProgressBar"}, {"type": "UIAmmo"}, {"type": "HpBar"}, {"type": "ScreenGlow"}]},
          {"name": "Menu", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, {"type": "FadeGroup"},
            {"type": "UISettingsMenu"}], "children": [
            {"name": "Melee", "components": [{"type": "ButtonLevelMeleeCombat"}]},
            {"name": "Start", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "Image"}, {"type": "ButtonStartLevel"}]}]}]},
        {"name": "Curtain", "components": [{"type": "FadeGroup"},
          {"type": "Curtain", "fields": {"_canvasGroup": {"path": "Curtain"}}}]}]}})");
    // This goes through the base fixture's store, which finds the file just written; the overlay
    // templates come from `gameAssets_` instead. The assertion must precede the use of
    // `root.value()`.
    engine::Result<engine::GameObject*> root = assets_.Template("ui_root.json");
    ASSERT_TRUE(root) << root.error();
    engine::GameObject& ui = scene.Instantiate(*root.value(), nullptr);
    ui_ = ui.GetComponent<UIController>();
    ui_->Initiation();
    button_ = ui.GetComponentInChildren<ButtonStartLevel>();
    curtain_ = ui_->Curtain();

    // The controller is marked as initiated by hand, with no boot or level behind it. Tests of the
    // waiting period set the flag back to false before showing the overlay.
    game_ = &scene.CreateObject("Game").AddComponent<GameController>();
    game_->IsInitiation = true;
    Controllers::Game = game_;
    // The two counters separate a touch being announced from the game really starting, which
    // happens later when an overlay has to fade first.
    Events::TouchButtonStartLevel.Subscribe(this, [this] { ++startTouches_; });
    Events::GameStarted.Subscribe(this, [this] { ++gameStarts_; });
    app_.RunFrame();
  }

  // The handlers capture `this` and the events outlive the fixture, so a handler left subscribed
  // would write into a destroyed test object when a later test raises the event.
  void TearDown() override {
    Events::TouchButtonStartLevel.Unsubscribe(this);
    Events::GameStarted.Unsubscribe(this);
    GameStateTest::TearDown();
  }

  // A template that fails to load records a failure without stopping the test and yields null, so
  // the first error reported is the load error and not its consequence.
  engine::Ref<engine::GameObject> Template(const std::string& path) {
    engine::AssetStore& gameAssets = gameAssets_;
    engine::Result<engine::GameObject*> loaded = gameAssets.Template(path);
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? loaded.value() : nullptr;
  }
  engine::GameObject& Screen(const std::string& name) {
    engine::GameObject& screen = storage_.CreateObject(name);
    return screen;
  }

  // Overlays and the win and lose screens are parented directly to this canvas, so its child count
  // tells how many exist.
  int ChildrenOfRuntimeCanvas() const { return static_cast<int>(runtimeCanvas_->childCount()); }

  engine::AssetStore gameAssets_{std::string(GRAVERUN_SOURCE_DIR) + "/assets"};
  engine::Scene storage_{engine::SceneMode::Storage};
  // `App::Init` is given the addresses of these two objects, so a change to `settings_` made
  // inside a test needs no second `Init`, while another player state does.
  BaseCore::Settings settings_;
  BaseCore::PlayerState state_;
  // The pointers below do not own anything: the objects belong to the scene of `app_`.
  engine::Transform* runtimeCanvas_ = nullptr;
  UIController* ui_ = nullptr;
  ButtonStartLevel* button_ = nullptr;
  Curtain* curtain_ = nullptr;
  GameController* game_ = nullptr;
  int startTouches_ = 0;
  int gameStarts_ = 0;
};

TEST_F(UIFlowTest, TheCurtainStartsClosedAndReopensOnRealTime) {
  engine::FadeGroup& group = *curtain_->gameObject().GetComponent<engine::FadeGroup>();
  EXPECT_EQ(group.alpha(), 1.0f);

  // In slow motion the fades stretch but the wait before the opening does not.
  app_.scene().clock().SetTimeScale(0.25f);
  // The curtain blocks touches at once, before any frame runs. Counted from here, it is still
  // opaque at 1.85 s, still blocking at 2.25 s and has let go by 2.45 s.
  curtain_->Show(true, 0.5f, true);
  EXPECT_TRUE(group.blocksRaycasts());
  app_.RunSeconds(1.85f);
  EXPECT_EQ(group.alpha(), 1.0f);
  app_.RunSeconds(0.4f);
  EXPECT_TRUE(group.blocksRaycasts());
  app_.RunSeconds(0.2f);
  EXPECT_FALSE(group.blocksRaycasts());
  // Normal speed returns for the rest of the opening fade; at a scale of 0.25 the 1.1 s below
  // would amount to only 0.275 s of game time.
  app_.scene().clock().SetTimeScale(1.0f);
  app_.RunSeconds(1.1f);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_FALSE(curtain_->gameObject().activeSelf());
}

// The curtain starts closed, so it is hidden first; otherwise an alpha of 1 at the end would prove
// nothing about `Show`.
TEST_F(UIFlowTest, ACurtainShownWithoutPingpongStaysClosedUntilHidden) {
  engine::FadeGroup& group = *curtain_->gameObject().GetComponent<engine::FadeGroup>();
  curtain_->Hide();
  app_.RunSeconds(1.1f);
  ASSERT_FALSE(curtain_->gameObject().activeSelf());

  curtain_->Show(false, 0.2f, false);
  EXPECT_TRUE(curtain_->gameObject().activeSelf());
  EXPECT_EQ(group.alpha(), 0.0f);
  // Five seconds is well beyond the roughly 3.5 s in which the pingpong curtain of the previous
  // test closes, waits and opens again, even in slow motion.
  app_.RunSeconds(5.0f);
  EXPECT_EQ(group.alpha(), 1.0f);
  EXPECT_TRUE(group.blocksRaycasts());
  EXPECT_TRUE(curtain_->gameObject().activeSelf());
}

// The second show arrives 0.1 s into a hide that needs up to 0.4 s. If the hide's ending were not
// cancelled, it would switch the object off during the following 1.4 s.
TEST_F(UIFlowTest, AShowWithinTheHideFadeKeepsTheGameScreenOn) {
  ui_->ShowGameScreenCanvas();
  app_.RunSeconds(1.4f);
  ui_->HideGameScreenCanvas();
  app_.RunSeconds(0.1f);
  ui_->ShowGameScreenCanvas();
  app_.RunSeconds(1.4f);
  engine::FadeGroup& game = *ui_->GameScreenCanvas();
  EXPECT_TRUE(game.gameObject().activeSelf());
  EXPECT_EQ(game.alpha(), 1.0f);
  EXPECT_TRUE(game.interactable());

  // An uninterrupted hide must still deactivate the screen, so cancelling one hide has not
  // disabled later ones.
  ui_->HideGameScreenCanvas();
  app_.RunSeconds(0.4f);
  EXPECT_FALSE(game.gameObject().activeSelf());
}

// Unlike the game screen, the hidden menu stays active at alpha 0, so only its group's flags keep
// it from taking touches.
TEST_F(UIFlowTest, OnlyTheShownGroupsTakeTouches) {
  engine::FadeGroup& menu = *ui_->MenuScreenCanvas();
  ui_->HideMenuScreenCanvas();
  app_.RunSeconds(0.4f);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  EXPECT_EQ(menu.alpha(), 0.0f);
  EXPECT_FALSE(engine::ResolveFadeGroups(menu.gameObject()).interactable);

  ui_->ShowGameScreenCanvas();
  app_.RunSeconds(1.4f);
  EXPECT_TRUE(engine::ResolveFadeGroups(ui_->GameScreenCanvas()->gameObject()).interactable);

  // The game screen's own group is not changed here. It stops catching touches because it lies
  // under Main and resolving a group takes its ancestors into account. No frame runs in between:
  // the switch is immediate.
  ui_->SwitchMainCanvas(false);
  EXPECT_EQ(ui_->MainCanvas()->alpha(), 0.0f);
  EXPECT_FALSE(engine::ResolveFadeGroups(ui_->GameScreenCanvas()->gameObject()).blocksRaycasts);
  ui_->SwitchMainCanvas(true);
  EXPECT_EQ(ui_->MainCanvas()->alpha(), 1.0f);
  EXPECT_TRUE(engine::ResolveFadeGroups(ui_->GameScreenCanvas()->gameObject()).blocksRaycasts);
}

TEST_F(UIFlowTest, TheStartTouchFadesTheOverlayAndThenStartsTheGame) {
  ui_->ShowUICheckPointStart();
  app_.RunSeconds(0.2f);
  UICheckPointStart& overlay = *ui_->CheckPointStartOverlay();
  engine::FadeGroup& group = *overlay.gameObject().GetComponent<engine::FadeGroup>();
  EXPECT_EQ(overlay.transform().parent(), runtimeCanvas_);
  EXPECT_EQ(group.alpha(), 1.0f);

  // The touch is announced within the call, but the game starts only once the overlay has faded:
  // not yet at 0.1 s, and by 0.25 s.
  button_->Touch();
  EXPECT_EQ(startTouches_, 1);
  app_.RunSeconds(0.1f);
  EXPECT_EQ(gameStarts_, 0);
  app_.RunSeconds(0.15f);
  EXPECT_EQ(gameStarts_, 1);
  EXPECT_EQ(game_->State, BaseCore::StateScreen::GamePlay);
  EXPECT_FALSE(overlay.gameObject().activeSelf());
  EXPECT_FALSE(button_->gameObject().activeSelf());

  // A second touch during play starts nothing again.
  button_->gameObject().SetActive(true);
  // The start had hidden the button, hence the reactivation. The 0.3 s wait exceeds the 0.25 s the
  // first start needed, so a repeated start would be counted.
  button_->Touch();
  app_.RunSeconds(0.3f);
  EXPECT_EQ(gameStarts_, 1);
}

// Before the initiation the overlay stays out of sight and a touch waits: the initiation's end
// brings the sign in and lets the waiting touch start the level, once.
TEST_F(UIFlowTest, ATouchBeforeTheInitiationWaitsAndStartsTheLevelOnceItCan) {
  game_->IsInitiation = false;
  int boundCalls = 0;
  // Listeners bound to the button must wait along with the global event, so both are counted.
  button_->OnTouch.AddListener([&] { ++boundCalls; });
  ui_->ShowUICheckPointStart();
  UICheckPointStart& overlay = *ui_->CheckPointStartOverlay();
  engine::FadeGroup& group = *overlay.gameObject().GetComponent<engine::FadeGroup>();
  app_.RunSeconds(0.5f);
  EXPECT_FALSE(overlay.IsInSight());
  EXPECT_EQ(group.alpha(), 0.0f);

  // Two early touches merge into one waiting touch: after the initiation the listener and the
  // event each fire once, not twice.
  button_->Touch();
  button_->Touch();
  app_.RunSeconds(0.5f);
  EXPECT_TRUE(button_->IsTouchWaiting());
  EXPECT_EQ(startTouches_, 0);
  EXPECT_EQ(boundCalls, 0);
  EXPECT_EQ(gameStarts_, 0);
  EXPECT_EQ(group.alpha(), 0.0f);

  game_->IsInitiation = true;
  // A single frame is enough for the button to notice the flag and release the touch; the start
  // itself still waits for the overlay.
  app_.RunFrame();
  EXPECT_FALSE(button_->IsTouchWaiting());
  EXPECT_EQ(boundCalls, 1);
  EXPECT_EQ(startTouches_, 1);
  app_.RunSeconds(0.3f);
  EXPECT_EQ(gameStarts_, 1);
  EXPECT_EQ(game_->State, BaseCore::StateScreen::GamePlay);
}

// Without a waiting touch the sign fades in the moment a touch would start the level.
TEST_F(UIFlowTest, TheStartSignComesInWhenTheInitiationEnds) {
  game_->IsInitiation = false;
  ui_->ShowUICheckPointStart();
  UICheckPointStart& overlay = *ui_->CheckPointStartOverlay();
  engine::FadeGroup& group = *overlay.gameObject().GetComponent<engine::FadeGroup>();
  // A full second is five times the 0.2 s that the fade needs below, so alpha 0 means that the
  // fade has not begun.
  app_.RunSeconds(1.0f);
  EXPECT_EQ(group.alpha(), 0.0f);
  game_->IsInitiation = true;
  app_.RunSeconds(0.2f);
  EXPECT_TRUE(overlay.IsInSight());
  EXPECT_EQ(group.alpha(), 1.0f);
  EXPECT_EQ(gameStarts_, 0);
}

// The button follows the events alone: they are raised directly, and it reacts before the call
// returns, with no frame run.
TEST_F(UIFlowTest, TheStartButtonShowsWithEachNewLevel) {
  Events::GameStarted();
  EXPECT_FALSE(button_->gameObject().activeSelf());
  Level& level = app_.scene().CreateObject("Level").AddComponent<Level>();
  Events::LevelCreatedComplete(level, 0);
  EXPECT_TRUE(button_->gameObject().activeSelf());
}

// Five shows of three kinds leave three children, because a show replaces only an overlay of its
// own kind. The frame before the count gives the replaced ones time to leave the canvas.
TEST_F(UIFlowTest, OverlaysAreReplacedOnEachShowAndRemovedByANewLevel) {
  ui_->ShowTutorial();
  ui_->ShowTutorial();
  ui_->ShowUICheckPointStart();
  ui_->ShowUICheckPointStart();
  ui_->ShowUICheckPointDestructibleDoor();
  app_.RunFrame();
  EXPECT_EQ(ChildrenOfRuntimeCanvas(), 3);

  ui_->ShowGameScreenCanvas();
  Events::BeginOfLevelCreation(1);
  app_.RunSeconds(0.4f);
  EXPECT_EQ(ChildrenOfRuntimeCanvas(), 0);
  EXPECT_FALSE(ui_->GameScreenCanvas()->gameObject().activeSelf());

  // With nothing to remove a new level only hides the game screen.
  ui_->ShowGameScreenCanvas();
  Events::BeginOfLevelCreation(2);
  app_.RunSeconds(0.4f);
  EXPECT_FALSE(ui_->GameScreenCanvas()->gameObject().activeSelf());
}

TEST_F(UIFlowTest, TheDoorOverlayFadesInAndGoesAfterTheHit) {
  ui_->ShowUICheckPointDestructibleDoor();
  UICheckPointDestructibleDoor& door = *ui_->CheckPointDoorOverlay();
  engine::FadeGroup& group = *door.gameObject().GetComponent<engine::FadeGroup>();
  EXPECT_EQ(group.alpha(), 0.0f);
  app_.RunSeconds(0.2f);
  EXPECT_EQ(group.alpha(), 1.0f);

  // The second call must do no harm while the first is still fading. `IsHide` is true at once,
  // though the object goes later.
  ui_->HideUICheckPointDestructibleDoor();
  ui_->HideUICheckPointDestructibleDoor();
  EXPECT_TRUE(door.IsHide());
  // The overlay is removed during this run, so the checks after it ask the controller and the
  // canvas and must not touch `door` or `group`.
  app_.RunSeconds(0.3f);
  EXPECT_EQ(ui_->CheckPointDoorOverlay(), nullptr);
  EXPECT_EQ(ChildrenOfRuntimeCanvas(), 0);
}

TEST_F(UIFlowTest, TheLoseScreenIsCreatedOnlyWhenThereIsNone) {
  ui_->ShowLoseScreen();
  ui_->ShowLoseScreen();
  app_.RunFrame();
  EXPECT_EQ(ChildrenOfRuntimeCanvas(), 1);
}

TEST_F(UIFlowTest, ATouchWithAWeaponOnTrialSwitchesToTheShotgunFirst) {
  // Both weapons are loaded before the player state, whose JSON refers to them by file name.
  LoadAsset<Weapon::WeaponPresets>("shotgun.json", WeaponJson("Shotgun", "shotgun", 0, 0, true));
  LoadAsset<Weapon::WeaponPresets>("pistol.json", WeaponJson("Pistol", "pistol", 1, 5, false));
  BaseCore::PlayerState& state = LoadAsset<BaseCore::PlayerState>(
      "state.json", R"({"asset": "PlayerState", "fields": {"currentWeaponType": "Pistol",
          "_allWeapons": [{"asset": "shotgun.json"}, {"asset": "pistol.json"}]}})");
  // A second `Init` replaces the fixture's empty `state_` with the loaded one, which holds the
  // Pistol as current weapon.
  BaseCore::App::Init(nullptr, nullptr, runtimeCanvas_, {}, &settings_, &state, nullptr, nullptr);
  // Starting from Pistol makes the test fail if the listener never runs. Reading the weapon inside
  // the listener shows that the switch comes before the listeners, not merely before `Touch`
  // returns.
  BaseCore::WeaponType atTouch = BaseCore::WeaponType::Pistol;
  button_->OnTouch.AddListener([&] { atTouch = state.currentWeaponType; });
  button_->Touch();
  EXPECT_EQ(atTouch, BaseCore::WeaponType::Shotgun);
  EXPECT_EQ(startTouches_, 1);
}

TEST_F(UIFlowTest, TheWinScreenIsCreatedOnlyWhenThereIsNone) {
  settings_.Game.prefabsUI.winScreen = Template("ui/win_screen.json");
  const AchievementCounter counter;
  ui_->ShowWinScreen(counter);
  ui_->ShowWinScreen(counter);
  app_.RunFrame();
  EXPECT_EQ(ChildrenOfRuntimeCanvas(), 1);
}

TEST_F(UIFlowTest, TheStartButtonTakesATapOnlyWhileTheMainGroupCatchesTouches) {
  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  // Press and release are fed in separate frames so that the input sees both edges. The point is
  // the centre of the 1080 by 1920 screen, inside the stretched start button.
  auto tap = [&] {
    input.FeedMouseButton(true, glm::vec2(540.0f, 960.0f));
    app_.RunFrame();
    input.FeedMouseButton(false, glm::vec2(540.0f, 960.0f));
    app_.RunFrame();
  };
  tap();
  EXPECT_EQ(startTouches_, 1);
  // With the main group switched off the same tap must not reach the button, so the count stays at
  // 1 until the group is back on.
  ui_->SwitchMainCanvas(false);
  tap();
  EXPECT_EQ(startTouches_, 1);
  ui_->SwitchMainCanvas(true);
  tap();
  EXPECT_EQ(startTouches_, 2);
}

TEST_F(UIFlowTest, AButtonClickVibratesWithTheClickPattern) {
  engine::Haptics& haptics = app_.scene().GetSystem<engine::Haptics>();
  // The controller keeps this pointer in static state while the haptics belong to the scene, so
  // `Reset` at the end clears it before the scene goes.
  BaseCore::VibrationsController::SetHaptics(&haptics);
  settings_.System.IsVibra = true;
  settings_.Vibrations.ButtonClick = BaseCore::HapticType::Selection;
  ButtonClickHandler& click = app_.scene().CreateObject("Click").AddComponent<ButtonClickHandler>();
  // Past the spacing the haptics keep between two plays of a pattern.
  app_.RunSeconds(1.0f);
  click.Click();
  // Asserting exactly one play also guards `front()` below, which is undefined on an empty
  // container.
  ASSERT_EQ(haptics.played().size(), 1u);
  EXPECT_EQ(haptics.played().front().pattern, engine::HapticPattern::Selection);
  BaseCore::VibrationsController::Reset();
}

}  // namespace
}  // namespace Game::UI
