#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The hint over a door that waits for a tap; it goes once the door is hit.
class UICheckPointDestructibleDoor : public engine::Component {
  ENGINE_TYPE(UICheckPointDestructibleDoor);

  static constexpr float kShowDuration = 0.15f;
  static constexpr float kHideDuration = 0.2f;
  // The overlay outlives its fade by a moment so the last frame draws it transparent.
  static constexpr float kDestroyDelay = 0.01f;

  bool IsHide() const { return _isHide; }
  void Show();
  // Once only: fades out and then destroys itself.
  void Hide();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void KillTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  bool _isHide = false;
};
ENGINE_REGISTER(UICheckPointDestructibleDoor)

}  // namespace Game::UI
