/*
 * Takes the hint through one show and one hide. Show raises both flags and activates the object;
 * Update holds the fade-in until the game is in GamePlay, then polls for a press and calls Hide,
 * which fades out and leaves the destruction to the game controller. Both fades kill the group's
 * running tweens first, so that two never drive its alpha together.
 */
#include "game/ui/TutorialScreen.h"

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/platform/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"

namespace Game::UI {

void TutorialScreen::Awake() {
  _canvasGroup->SetAlpha(0.0f);
  gameObject().SetActive(false);
}

void TutorialScreen::OnDestroy() {
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

namespace {

bool Playing() {
  const GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->State == BaseCore::StateScreen::GamePlay;
}

}  // namespace

void TutorialScreen::Show() {
  if (_isShow) return;
  _isShow = true;
  _waitsForPlay = true;
  gameObject().SetActive(true);
}

void TutorialScreen::Update() {
  // The frame that starts the fade-in goes on to the touch test, so a press in that same frame
  // already hides the hint.
  if (_waitsForPlay) {
    if (!Playing()) return;
    _waitsForPlay = false;
    scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
    engine::FadeTo(*_canvasGroup, 1.0f, kShowDuration);
  }
  const engine::Input& input = scene().GetSystem<engine::Input>();
  // Only the first frame of touch 0 counts, so a finger held down since before play does not
  // dismiss the hint. The mouse is asked only when there are no touches.
  const bool touched = input.touchCount() > 0 ? input.GetTouch(0).phase == engine::TouchPhase::Began
                                              : input.GetMouseButtonDown();
  if (touched) Hide();
}

void TutorialScreen::Hide() {
  GameController* game = BaseCore::Controllers::Game.Get();
  if (!Playing() || !_isShow || _waitsForPlay) return;
  _isShow = false;
  scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
  // The object is switched off when the fade ends at 0.45 s, ahead of the destruction asked for at
  // 0.55 s; the reference is tested in case it is gone sooner.
  const engine::Ref<engine::GameObject> self = &gameObject();
  engine::FadeTo(*_canvasGroup, 0.0f, kHideDuration)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (self) self->SetActive(false);
      });
  game->DelayDestroyObject(gameObject(), kDestroyDelay);
}

}  // namespace Game::UI

namespace Game::UI {

void TutorialScreen::Reflect(::engine::TypeBuilder<TutorialScreen>& type) {
  type.Field("_canvasGroup", &TutorialScreen::_canvasGroup);
}

}  // namespace Game::UI
