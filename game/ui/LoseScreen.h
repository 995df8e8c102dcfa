#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"

namespace Game::UI {

// The screen of the player's death. It offers only a restart, which comes up a moment after the
// screen so that a touch meant for the fight does not restart at once.
class LoseScreen : public engine::Component {
  ENGINE_TYPE(LoseScreen);

  static constexpr float kShowDuration = 1.3f;
  static constexpr float kButtonDelay = 1.0f;
  static constexpr float kButtonDuration = 0.1f;
  static constexpr float kHideDuration = 0.65f;
  static constexpr float kHideDelay = 0.7f;

  void Show();
  // Bound to the restart button.
  void ButtonClick();
  // Fades out; `callback` runs once faded, then the screen is destroyed.
  void Hide(std::function<void()> callback);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ResetPanel();
  void ShowButtonRestart();
  void DOKill();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  engine::Ref<engine::RectTransform> _rectTransformButtonRestart;
};
ENGINE_REGISTER(LoseScreen)

}  // namespace Game::UI
