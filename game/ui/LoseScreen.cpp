/*
 * Runs the death screen from fade-in to restart. Show resets everything and fades the screen in,
 * and the end of that fade starts the delayed pop of the restart button. A click fades the screen
 * out, then asks the game controller to restart the level and destroys the screen.
 */
#include "game/ui/LoseScreen.h"

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"

namespace Game::UI {

void LoseScreen::Awake() {
  ResetPanel();
}

void LoseScreen::OnDestroy() {
  DOKill();
}

void LoseScreen::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_canvasGroup) tweens.Kill(*_canvasGroup);
  if (_rectTransformButtonRestart) tweens.Kill(_rectTransformButtonRestart->transform());
  tweens.Kill(*this);
}

// Tweens are killed before the values are set, or a running one would overwrite them.
void LoseScreen::ResetPanel() {
  DOKill();
  _canvasGroup->SetAlpha(0.0f);
  _rectTransformButtonRestart->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject().SetActive(false);
}

void LoseScreen::Show() {
  ResetPanel();
  gameObject().SetActive(true);
  engine::FadeTo(*_canvasGroup, 1.0f, kShowDuration).OnComplete([this] { ShowButtonRestart(); });
}

// The 1 s delay counts from the end of the 1.3 s fade, so the button is at full size about 2.4 s
// after Show.
void LoseScreen::ShowButtonRestart() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  tweens.Scale(_rectTransformButtonRestart->transform(), 1.0f, kButtonDuration)
      .SetEase(engine::Ease::OutBack)
      .SetDelay(kButtonDelay)
      .SetRealTime();
}

void LoseScreen::ButtonClick() {
  Hide([] {
    if (BaseCore::Controllers::Game) BaseCore::Controllers::Game->ButtonRestartLevel();
  });
}

void LoseScreen::Hide(std::function<void()> callback) {
  // Also stops a button pop still waiting out its delay.
  DOKill();
  engine::FadeTo(*_canvasGroup, 0.0f, kHideDuration).SetEase(engine::Ease::InFlash);
  engine::Ref<LoseScreen> self = this;
  // The 0.7 s delay lets the 0.65 s fade finish first. The callback runs before the destruction,
  // and `self` is checked afterwards because the callback itself may have removed the screen.
  scene().GetSystem<engine::Tweens>().DelayedCall(
      kHideDelay,
      [self, callback = std::move(callback)] {
        if (callback) callback();
        if (self) self->scene().Destroy(self->gameObject());
      },
      true);
}

}  // namespace Game::UI

namespace Game::UI {

void LoseScreen::Reflect(::engine::TypeBuilder<LoseScreen>& type) {
  type.Field("_canvasGroup", &LoseScreen::_canvasGroup)
      .Field("_rectTransformButtonRestart", &LoseScreen::_rectTransformButtonRestart)
      .Operation("ButtonClick", &LoseScreen::ButtonClick);
}

}  // namespace Game::UI
