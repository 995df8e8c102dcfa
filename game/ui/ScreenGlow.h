#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The red glow over the screen when the player is hit: full at once, then fading.
class ScreenGlow : public engine::Component {
  ENGINE_TYPE(ScreenGlow);

  static constexpr float kFadeDuration = 1.2f;

  void Show();
  // At once: transparent and switched off (a level restart).
  void TurnOff();

 protected:
  void OnDestroy() override;

 private:
  void KillTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
};
ENGINE_REGISTER(ScreenGlow)

}  // namespace Game::UI
