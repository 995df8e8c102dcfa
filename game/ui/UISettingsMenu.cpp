/*
 * Opens and closes the settings menu with tweens and keeps two check marks in step with the sound
 * and vibration events. The button methods only switch the stored settings; the marks change in
 * the event handlers alone. Initiation makes the subscriptions and OnDestroy undoes them.
 */
#include "game/ui/UISettingsMenu.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/SystemSettings.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"

namespace Game::UI {

using BaseCore::Controllers;
using BaseCore::Events;

void UISettingsMenu::Initiation() {
  Events::ToggleSoundChanged.Subscribe(this, &UISettingsMenu::HandlerToggleSoundChanged);
  Events::ToggleVibraChanged.Subscribe(this, &UISettingsMenu::HandlerToggleVibraChanged);
}

// The events hold this object's handlers, so without unsubscribing a later change would call into
// a destroyed menu.
void UISettingsMenu::OnDestroy() {
  Events::ToggleSoundChanged.Unsubscribe(this, &UISettingsMenu::HandlerToggleSoundChanged);
  Events::ToggleVibraChanged.Unsubscribe(this, &UISettingsMenu::HandlerToggleVibraChanged);
  DOKill();
}

void UISettingsMenu::HandlerToggleSoundChanged(bool value) {
  if (_checkSound) _checkSound->SetActive(value);
}

void UISettingsMenu::HandlerToggleVibraChanged(bool value) {
  if (_checkVibra) _checkVibra->SetActive(value);
}

void UISettingsMenu::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_background) tweens.Kill(*_background);
  if (_panel) tweens.Kill(_panel->transform());
}

void UISettingsMenu::Open() {
  Controllers::Game->SetGamePause(true);
  // Stops a closing animation still under way, whose last step would deactivate the menu just
  // opened.
  DOKill();
  // The start values are set while the menu is still inactive, so it does not appear for a moment
  // at its old size.
  _background->SetAlpha(0.0f);
  _panel->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject().SetActive(true);
  engine::FadeTo(*_background, kBackgroundAlpha, kBackgroundIn);
  scene()
      .GetSystem<engine::Tweens>()
      .Scale(_panel->transform(), 1.0f, kPanelIn)
      .SetEase(engine::Ease::OutBounce);
}

// The game resumes at once, before the animation. The panel shrinks for 0.2 s and the background
// then fades for 0.2 s, so the menu goes inactive about 0.4 s after the call.
void UISettingsMenu::Closed() {
  Controllers::Game->SetGamePause(false);
  DOKill();
  const engine::Ref<UISettingsMenu> self = this;
  scene()
      .GetSystem<engine::Tweens>()
      .Scale(_panel->transform(), 0.0f, kPanelOut)
      .SetEase(engine::Ease::InBack)
      .OnComplete([self] {
        // The menu may be destroyed during either tween, so each callback tests its ref again.
        if (!self) return;
        engine::FadeTo(*self->_background, 0.0f, kBackgroundOut).OnComplete([self] {
          if (self) self->gameObject().SetActive(false);
        });
      });
}

void UISettingsMenu::SoundToggleButton() {
  BaseCore::App::SystemSettings()->SwitchSounds();
}

void UISettingsMenu::VibraToggleButton() {
  BaseCore::App::SystemSettings()->SwitchVibra();
}

}  // namespace Game::UI

namespace Game::UI {

void UISettingsMenu::Reflect(::engine::TypeBuilder<UISettingsMenu>& type) {
  type.Field("_background", &UISettingsMenu::_background)
      .Field("_panel", &UISettingsMenu::_panel)
      .Field("_checkSound", &UISettingsMenu::_checkSound)
      .Field("_checkVibra", &UISettingsMenu::_checkVibra)
      .Operation("Open", &UISettingsMenu::Open)
      .Operation("Closed", &UISettingsMenu::Closed)
      .Operation("SoundToggleButton", &UISettingsMenu::SoundToggleButton)
      .Operation("VibraToggleButton", &UISettingsMenu::VibraToggleButton);
}

}  // namespace Game::UI
