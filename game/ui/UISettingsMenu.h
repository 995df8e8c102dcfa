#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"

namespace Game::UI {

// The settings menu of the between-levels screen: sound and vibration switches, each with its
// check mark following the setting. Open pauses the game, closing resumes it.
class UISettingsMenu : public engine::Component {
  ENGINE_TYPE(UISettingsMenu);

  static constexpr float kBackgroundAlpha = 0.85f;
  static constexpr float kBackgroundIn = 0.3f;
  static constexpr float kPanelIn = 0.4f;
  static constexpr float kPanelOut = 0.2f;
  static constexpr float kBackgroundOut = 0.2f;

  // From the screen controller's set-up, before start-up reports the stored switches.
  void Initiation();
  void Open();
  void Closed();
  void SoundToggleButton();
  void VibraToggleButton();

 protected:
  void OnDestroy() override;

 private:
  void HandlerToggleSoundChanged(bool value);
  void HandlerToggleVibraChanged(bool value);
  void DOKill();

  engine::Ref<engine::FadeGroup> _background;
  engine::Ref<engine::RectTransform> _panel;
  engine::Ref<engine::GameObject> _checkSound;
  engine::Ref<engine::GameObject> _checkVibra;
};
ENGINE_REGISTER(UISettingsMenu)

}  // namespace Game::UI
