#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "game/AchievementCounter.h"
#include "game/garage/UpgradeScreen.h"
#include "game/ui/ButtonLevelMeleeCombat.h"
#include "game/ui/Curtain.h"
#include "game/ui/HpBar.h"
#include "game/ui/LoseScreen.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/ScreenGlow.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/UIAmmo.h"
#include "game/ui/UICheckPointDestructibleDoor.h"
#include "game/ui/UICheckPointStart.h"
#include "game/ui/UISettingsMenu.h"
#include "game/ui/WeaponRreceivingScreen.h"
#include "game/ui/WinScreen.h"

namespace Game::UI {

// The screen controller, the only way gameplay reaches a screen: it owns the three full-screen
// groups (main, in-level game screen, between-levels menu), the curtain and the in-level
// widgets, and creates the other screens from their templates under the runtime canvas when
// they are asked for.
class UIController : public engine::Component {
  ENGINE_TYPE(UIController);

  static constexpr float kShowCanvasDuration = 1.3f;
  static constexpr float kHideCanvasDuration = 0.3f;

  engine::FadeGroup* MainCanvas() const { return _mainCanvas.Get(); }
  engine::FadeGroup* GameScreenCanvas() const { return _gameScreenCanvas.Get(); }
  engine::FadeGroup* MenuScreenCanvas() const { return _menuScreenCanvas.Get(); }
  UI::ScreenGlow* ScreenGlow() const { return _screenGlow.Get(); }
  UI::Curtain* Curtain() const { return _curtain.Get(); }
  UI::HpBar* HpBar() const { return _hpBar.Get(); }
  UI::ButtonLevelMeleeCombat* ButtonLevelMeleeCombat() const {
    return _buttonLevelMeleeCombat.Get();
  }
  UICheckPointStart* CheckPointStartOverlay() const { return _uiCheckPointStart.Get(); }
  UICheckPointDestructibleDoor* CheckPointDoorOverlay() const {
    return _uiCheckPointDestructibleDoor.Get();
  }
  TutorialScreen* Tutorial() const { return _tutorial.Get(); }

  // Once, from start-up: registers the controller and sets up the widgets.
  void Initiation();

  // Created from their templates when there is none; each destroys itself when it closes.
  void ShowWinScreen(const AchievementCounter& counterLevel);
  void ShowLoseScreen();
  void ShowWeaponRreceivingScreen(BaseCore::WeaponType typeWeapon);
  // Created anew at every show, replacing the previous one.
  void ShowTutorial();
  void ShowUICheckPointStart();
  void ShowUICheckPointDestructibleDoor();
  // The door overlay must have been shown first.
  void HideUICheckPointDestructibleDoor();
  // The garage's own screen, set up at its first show, then shown with the current weapon.
  void ShowUpgradeScreen();

  void ShowGameScreenCanvas();
  // Switches the group off once faded and empties the level's progress bar.
  void HideGameScreenCanvas();
  void ShowMenuScreenCanvas();
  // The menu stays active, transparent and not interactable.
  void HideMenuScreenCanvas();
  // At once: shown and catching touches, or transparent and letting them through.
  void SwitchMainCanvas(bool isValue);

 protected:
  void OnDestroy() override;

 private:
  void HandlerBeginOfLevelCreation(int level);
  // A new copy of the template under the runtime canvas.
  engine::GameObject& CreateScreen(const engine::GameObject& prefab);
  void DestroyScreen(engine::Component* screen);
  void KillTweens(engine::FadeGroup& group);

  engine::Ref<engine::FadeGroup> _mainCanvas;
  engine::Ref<engine::FadeGroup> _gameScreenCanvas;
  engine::Ref<engine::FadeGroup> _menuScreenCanvas;
  engine::Ref<UISettingsMenu> _uiSettingsMenu;
  engine::Ref<UI::Curtain> _curtain;
  engine::Ref<ProgressBar> _progressBar;
  engine::Ref<UIAmmo> _uiAmmo;
  engine::Ref<UI::HpBar> _hpBar;
  engine::Ref<UI::ScreenGlow> _screenGlow;
  engine::Ref<UI::ButtonLevelMeleeCombat> _buttonLevelMeleeCombat;
  engine::Ref<WinScreen> _winScreen;
  engine::Ref<LoseScreen> _loseScreen;
  engine::Ref<Garage::UpgradeScreen> _upgradeScreen;
  engine::Ref<WeaponRreceivingScreen> _weaponRreceivingScreen;
  engine::Ref<TutorialScreen> _tutorial;
  engine::Ref<UICheckPointStart> _uiCheckPointStart;
  engine::Ref<UICheckPointDestructibleDoor> _uiCheckPointDestructibleDoor;
};
ENGINE_REGISTER(UIController)

}  // namespace Game::UI
