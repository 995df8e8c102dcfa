/*
 * Two flags carry the overlay: _isShow says it was asked for, _isInSight that its fade-in has
 * begun. Show fades in at once when the game is initiated and on the main screen, and otherwise
 * Update asks again each frame. The start event leads to Hide, which clears both flags and calls
 * StartGame when its fade ends.
 */
#include "game/ui/UICheckPointStart.h"

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"

namespace Game::UI {

void UICheckPointStart::Awake() {
  _canvasGroup->SetAlpha(0.0f);
}

void UICheckPointStart::Start() {
  BaseCore::Events::TouchButtonStartLevel.Subscribe(
      this, &UICheckPointStart::HandlerTouchButtonStartLevel);
}

void UICheckPointStart::OnDestroy() {
  BaseCore::Events::TouchButtonStartLevel.Unsubscribe(
      this, &UICheckPointStart::HandlerTouchButtonStartLevel);
  KillTweens();
}

void UICheckPointStart::KillTweens() {
  scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

bool UICheckPointStart::GameAcceptsTouch() {
  const GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->IsInitiation && game->State == BaseCore::StateScreen::Main;
}

void UICheckPointStart::Show() {
  if (_isShow) return;
  _isShow = true;
  if (GameAcceptsTouch()) FadeIn();
}

void UICheckPointStart::Update() {
  // _isInSight keeps the fade from being restarted on each frame once it has begun, and the
  // cleared _isShow keeps Update from bringing the overlay back while it hides.
  if (_isShow && !_isInSight && GameAcceptsTouch()) FadeIn();
}

void UICheckPointStart::FadeIn() {
  _isInSight = true;
  KillTweens();
  engine::FadeTo(*_canvasGroup, 1.0f, kShowDuration);
}

void UICheckPointStart::HandlerTouchButtonStartLevel() {
  // Only IsInitiation is tested here; Hide itself checks the main screen and _isShow, and does
  // nothing if either fails.
  if (BaseCore::Controllers::Game && BaseCore::Controllers::Game->IsInitiation) Hide();
}

void UICheckPointStart::Hide() {
  GameController* game = BaseCore::Controllers::Game.Get();
  if (!game || game->State != BaseCore::StateScreen::Main || !_isShow) return;
  _isShow = false;
  _isInSight = false;
  // Dropped here and not left to OnDestroy, so another start touch during the fade no longer
  // reaches this overlay. OnDestroy covers one that never hid.
  BaseCore::Events::TouchButtonStartLevel.Unsubscribe(
      this, &UICheckPointStart::HandlerTouchButtonStartLevel);
  KillTweens();
  // The callback holds a bare this. The fade takes 0.2 s and the destruction is asked for at 0.7
  // s, so kDestroyDelay must stay the longer; OnDestroy kills the tween if the object goes
  // earlier.
  engine::FadeTo(*_canvasGroup, 0.0f, kHideDuration)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] {
        if (BaseCore::Controllers::Game) BaseCore::Controllers::Game->StartGame();
        gameObject().SetActive(false);
      });
  game->DelayDestroyObject(gameObject(), kDestroyDelay);
}

}  // namespace Game::UI

namespace Game::UI {

void UICheckPointStart::Reflect(::engine::TypeBuilder<UICheckPointStart>& type) {
  type.Field("_canvasGroup", &UICheckPointStart::_canvasGroup)
      .Required()
      .Operation("Show", &UICheckPointStart::Show)
      .Operation("Hide", &UICheckPointStart::Hide);
}

}  // namespace Game::UI
