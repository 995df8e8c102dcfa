/*
 * Fades a hint in and out, and destroys its object after the fade-out. Show and Hide each kill the
 * running fade first, so opposite fades do not compete for one alpha.
 */
#include "game/ui/UICheckPointDestructibleDoor.h"

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace Game::UI {

void UICheckPointDestructibleDoor::Awake() {
  _canvasGroup->SetAlpha(0.0f);
}

void UICheckPointDestructibleDoor::OnDestroy() {
  // The completion callback in Hide captures this, so the fade must not outlive the component.
  KillTweens();
}

void UICheckPointDestructibleDoor::KillTweens() {
  scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void UICheckPointDestructibleDoor::Show() {
  // Lets Hide work again after an earlier call.
  _isHide = false;
  KillTweens();
  engine::FadeTo(*_canvasGroup, 1.0f, kShowDuration);
}

void UICheckPointDestructibleDoor::Hide() {
  // A repeated call would restart the 0.2 s fade and put off the destruction.
  if (_isHide) return;
  _isHide = true;
  KillTweens();
  engine::FadeTo(*_canvasGroup, 0.0f, kHideDuration)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { scene().Destroy(gameObject(), kDestroyDelay); });
}

}  // namespace Game::UI

namespace Game::UI {

void UICheckPointDestructibleDoor::Reflect(
    ::engine::TypeBuilder<UICheckPointDestructibleDoor>& type) {
  type.Field("_canvasGroup", &UICheckPointDestructibleDoor::_canvasGroup)
      .Required()
      .Operation("Show", &UICheckPointDestructibleDoor::Show)
      .Operation("Hide", &UICheckPointDestructibleDoor::Hide);
}

}  // namespace Game::UI
