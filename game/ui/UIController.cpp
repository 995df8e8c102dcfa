/*
 * Gives gameplay one place to show and hide screens. Initiation publishes the controller and sets
 * up the widgets, so it has to come before the other calls. Win, lose and weapon screens are
 * created on demand and reused while their reference holds, whereas the tutorial and checkpoint
 * overlays are replaced at each show. The game and menu groups are faded by tweens, and the start
 * of level creation clears the overlays and hides the game group.
 */
#include "game/ui/UIController.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/garage/Garage.h"

namespace Game::UI {

namespace {

const UIPrefabs& Prefabs() {
  return BaseCore::App::GameSettings()->prefabsUI;
}

}  // namespace

void UIController::Initiation() {
  // Set before the widgets' own Initiation calls, so that code run by them can already find this
  // controller.
  BaseCore::Controllers::UI = this;
  BaseCore::Events::BeginOfLevelCreation.Subscribe(this,
                                                   &UIController::HandlerBeginOfLevelCreation);
  _progressBar->Initiation();
  // The ammunition counter subscribes to bullet counts in this call, so a count raised earlier
  // does not reach it.
  _uiAmmo->Initiation();
  _buttonLevelMeleeCombat->Initiation();
  _uiSettingsMenu->Initiation();
}

void UIController::OnDestroy() {
  BaseCore::Events::BeginOfLevelCreation.Unsubscribe(this,
                                                     &UIController::HandlerBeginOfLevelCreation);
  // The hide callback of the game group captures this, so its fade must end with the controller.
  // The main group is not tweened here, but MainCanvas() hands it out, so it is covered too.
  for (engine::FadeGroup* group :
       {_mainCanvas.Get(), _gameScreenCanvas.Get(), _menuScreenCanvas.Get()})
    if (group) KillTweens(*group);
}

void UIController::KillTweens(engine::FadeGroup& group) {
  scene().GetSystem<engine::Tweens>().Kill(group);
}

engine::GameObject& UIController::CreateScreen(const engine::GameObject& prefab) {
  return scene().Instantiate(prefab, BaseCore::App::RuntimeCanvas());
}

void UIController::DestroyScreen(engine::Component* screen) {
  // Accepts null, so callers can pass a reference that was not filled yet, as at the first show of
  // an overlay.
  if (screen) scene().Destroy(screen->gameObject());
}

void UIController::ShowWinScreen(const AchievementCounter& counterLevel) {
  // A screen that is still referenced is shown again with the new counter instead of being stacked
  // under a second copy.
  if (!_winScreen) _winScreen = CreateScreen(*Prefabs().winScreen).GetComponent<WinScreen>();
  _winScreen->Show(counterLevel);
}

void UIController::ShowLoseScreen() {
  if (!_loseScreen) _loseScreen = CreateScreen(*Prefabs().loseScreen).GetComponent<LoseScreen>();
  _loseScreen->Show();
}

void UIController::ShowWeaponRreceivingScreen(BaseCore::WeaponType typeWeapon) {
  if (!_weaponRreceivingScreen)
    _weaponRreceivingScreen =
        CreateScreen(*Prefabs().weaponRreceivingScreen).GetComponent<WeaponRreceivingScreen>();
  _weaponRreceivingScreen->Show(typeWeapon);
}

void UIController::ShowTutorial() {
  // The old copy goes first; otherwise the assignment below would drop the only reference kept
  // here and leave that copy on the canvas.
  DestroyScreen(_tutorial.Get());
  _tutorial = CreateScreen(*Prefabs().tutorialScreen).GetComponent<TutorialScreen>();
  _tutorial->Show();
}

void UIController::ShowUICheckPointStart() {
  // A fresh copy also starts with _isShow false. Show on an overlay that is already up would
  // return at once.
  DestroyScreen(_uiCheckPointStart.Get());
  _uiCheckPointStart = CreateScreen(*Prefabs().checkPointStart).GetComponent<UICheckPointStart>();
  _uiCheckPointStart->Show();
}

void UIController::ShowUICheckPointDestructibleDoor() {
  DestroyScreen(_uiCheckPointDestructibleDoor.Get());
  _uiCheckPointDestructibleDoor = CreateScreen(*Prefabs().checkPointDestructibleDoor)
                                      .GetComponent<UICheckPointDestructibleDoor>();
  _uiCheckPointDestructibleDoor->Show();
}

void UIController::HideUICheckPointDestructibleDoor() {
  _uiCheckPointDestructibleDoor->Hide();
}

void UIController::ShowUpgradeScreen() {
  // The garage supplies this screen, so no template is instantiated. Initiation runs only when the
  // reference is empty, and later shows skip it.
  if (!_upgradeScreen) {
    _upgradeScreen = BaseCore::Controllers::Garage->UpgradeScreen();
    _upgradeScreen->Initiation();
  }
  // Without a current weapon the screen still opens, but SetWeapon is skipped.
  if (Weapon::WeaponPresets* weapon = BaseCore::App::PlayerState()->Weapon())
    _upgradeScreen->SetWeapon(*weapon);
  _upgradeScreen->Show();
}

void UIController::ShowGameScreenCanvas() {
  engine::FadeGroup& group = *_gameScreenCanvas;
  group.SetInteractable(true);
  group.gameObject().SetActive(true);
  // A hide still in progress would pull the alpha back to 0 and then switch the group off in its
  // callback, so it is stopped before the new fade starts.
  KillTweens(group);
  engine::FadeTo(group, 1.0f, kShowCanvasDuration);
}

void UIController::HideGameScreenCanvas() {
  engine::FadeGroup& group = *_gameScreenCanvas;
  // Input is cut at once, so the buttons do not react during the 0.3 s fade.
  group.SetInteractable(false);
  KillTweens(group);
  engine::FadeTo(group, 0.0f, kHideCanvasDuration).OnComplete([this] {
    _gameScreenCanvas->gameObject().SetActive(false);
    // Emptied after the fade, when the group is transparent, so the player does not see the bar
    // drop.
    if (_progressBar) _progressBar->ResetProgress();
  });
}

void UIController::ShowMenuScreenCanvas() {
  engine::FadeGroup& group = *_menuScreenCanvas;
  group.SetInteractable(true);
  group.gameObject().SetActive(true);
  // Stops a running hide, which would otherwise work against this 1.3 s fade.
  KillTweens(group);
  engine::FadeTo(group, 1.0f, kShowCanvasDuration);
}

void UIController::HideMenuScreenCanvas() {
  engine::FadeGroup& group = *_menuScreenCanvas;
  group.SetInteractable(false);
  KillTweens(group);
  engine::FadeTo(group, 0.0f, kHideCanvasDuration);
}

void UIController::SwitchMainCanvas(bool isValue) {
  // Set directly without a tween, so alpha and touch blocking change together in the same call.
  _mainCanvas->SetAlpha(isValue ? 1.0f : 0.0f);
  _mainCanvas->SetBlocksRaycasts(isValue);
}

void UIController::HandlerBeginOfLevelCreation(int) {
  // The overlays are removed outright, without their Hide fades, whichever level is being created.
  DestroyScreen(_tutorial.Get());
  DestroyScreen(_uiCheckPointStart.Get());
  DestroyScreen(_uiCheckPointDestructibleDoor.Get());
  // Also empties the progress bar, but only when the 0.3 s fade completes.
  HideGameScreenCanvas();
}

}  // namespace Game::UI

namespace Game::UI {

void UIController::Reflect(::engine::TypeBuilder<UIController>& type) {
  // The screens that the Show methods fill in at run time are not registered as fields; only the
  // groups and widgets are.
  type.Field("_mainCanvas", &UIController::_mainCanvas)
      .Required()
      .Field("_gameScreenCanvas", &UIController::_gameScreenCanvas)
      .Required()
      .Field("_menuScreenCanvas", &UIController::_menuScreenCanvas)
      .Required()
      .Field("_uiSettingsMenu", &UIController::_uiSettingsMenu)
      .Field("_curtain", &UIController::_curtain)
      .Required()
      .Field("_progressBar", &UIController::_progressBar)
      .Field("_uiAmmo", &UIController::_uiAmmo)
      .Field("_hpBar", &UIController::_hpBar)
      .Required()
      .Field("_screenGlow", &UIController::_screenGlow)
      .Field("_buttonLevelMeleeCombat", &UIController::_buttonLevelMeleeCombat)
      .Required()
      .Operation("Initiation", &UIController::Initiation)
      .Operation("ShowLoseScreen", &UIController::ShowLoseScreen)
      .Operation("ShowUpgradeScreen", &UIController::ShowUpgradeScreen)
      .Operation("ShowTutorial", &UIController::ShowTutorial)
      .Operation("ShowUICheckPointStart", &UIController::ShowUICheckPointStart)
      .Operation("ShowUICheckPointDestructibleDoor",
                 &UIController::ShowUICheckPointDestructibleDoor)
      .Operation("HideUICheckPointDestructibleDoor",
                 &UIController::HideUICheckPointDestructibleDoor)
      .Operation("ShowGameScreenCanvas", &UIController::ShowGameScreenCanvas)
      .Operation("HideGameScreenCanvas", &UIController::HideGameScreenCanvas)
      .Operation("ShowMenuScreenCanvas", &UIController::ShowMenuScreenCanvas)
      .Operation("HideMenuScreenCanvas", &UIController::HideMenuScreenCanvas)
      .Operation("SwitchMainCanvas", &UIController::SwitchMainCanvas);
}

}  // namespace Game::UI
