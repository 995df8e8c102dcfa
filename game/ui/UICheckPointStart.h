#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/fade_group.h"

namespace Game::UI {

// The overlay over the start checkpoint. It is what starts a level: the start button's touch
// makes it fade out, and the end of that fade starts the game. Its "TAP TO START" comes into
// sight only once a touch would start the level, so the player never taps a sign that ignores
// them.
class UICheckPointStart : public engine::Component {
  ENGINE_TYPE(UICheckPointStart);

  static constexpr float kShowDuration = 0.15f;
  static constexpr float kHideDuration = 0.2f;
  // The game controller removes the overlay this long after it began to hide.
  static constexpr float kDestroyDelay = 0.7f;

  bool IsShow() const { return _isShow; }
  // The overlay is in sight (fading in or shown), not only waiting for the game to accept touches.
  bool IsInSight() const { return _isInSight; }
  // Fades in at once, or as soon as the game accepts the start touch.
  void Show();
  // Only on the main screen while shown: fades out, then starts the game and switches itself
  // off.
  void Hide();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static bool GameAcceptsTouch();
  void FadeIn();
  void HandlerTouchButtonStartLevel();
  void KillTweens();

  engine::Ref<engine::FadeGroup> _canvasGroup;
  bool _isShow = false;
  bool _isInSight = false;
};
ENGINE_REGISTER(UICheckPointStart)

}  // namespace Game::UI
