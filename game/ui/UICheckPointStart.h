#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The overlay over the start checkpoint. It is what starts a level: the start button's touch
// makes it fade out, and the end of that fade starts the game.
class UICheckPointStart : public engine::Component {
  ENGINE_TYPE(UICheckPointStart);

  static constexpr float kShowDuration = 0.15f;
  static constexpr float kHideDuration = 0.2f;
  // The game controller removes the overlay this long after it began to hide.
  static constexpr float kDestroyDelay = 0.7f;

  bool IsShow() const { return _isShow; }
  void Show();
  // Only on the main screen while shown: fades out, then starts the game and switches itself
  // off.
  void Hide();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerTouchButtonStartLevel();
  void KillTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  bool _isShow = false;
};
ENGINE_REGISTER(UICheckPointStart)

}  // namespace Game::UI
