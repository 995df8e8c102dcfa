/*
 * Fades a full-screen group in to cover the game and out to reveal it. Fades and the delayed
 * opening are all keyed to the group, so each Show or Hide cancels what was pending before it
 * starts.
 */
#include "game/ui/Curtain.h"

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace Game::UI {

void Curtain::Awake() {
  _canvasGroup->SetAlpha(1.0f);
}

// The pending callbacks capture a bare `this`, so they must not outlive the curtain.
void Curtain::OnDestroy() {
  KillTweens();
}

void Curtain::KillTweens() {
  scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void Curtain::Show(bool pingpong, float delay, bool isFirstLoad) {
  _canvasGroup->SetBlocksRaycasts(true);
  KillTweens();
  // On the first load the fade runs from 1 to 1 and serves only as a wait: with the default 0.45 s
  // and a delay of 1 s, opening starts after about 1.45 s.
  _canvasGroup->SetAlpha(isFirstLoad ? 1.0f : 0.0f);
  gameObject().SetActive(true);
  engine::FadeTo(*_canvasGroup, 1.0f, _durationShow).OnComplete([this, pingpong, delay] {
    if (!pingpong) return;
    _canvasGroup->SetAlpha(1.0f);
    // Keyed to the group so that a later show or hide cancels the pending opening.
    scene()
        .GetSystem<engine::Tweens>()
        .DelayedCall(
            delay, [this] { Hide(); }, true)
        .SetTarget(*_canvasGroup);
  });
}

void Curtain::Hide() {
  // Input is released as the opening starts, not when it ends.
  _canvasGroup->SetBlocksRaycasts(false);
  KillTweens();
  engine::FadeTo(*_canvasGroup, 0.0f, _durationHide).OnComplete([this] {
    _canvasGroup->SetAlpha(0.0f);
    gameObject().SetActive(false);
  });
}

}  // namespace Game::UI

namespace Game::UI {

void Curtain::Reflect(::engine::TypeBuilder<Curtain>& type) {
  type.Field("_canvasGroup", &Curtain::_canvasGroup)
      .Required()
      .Field("_durationShow", &Curtain::_durationShow)
      .Field("_durationHide", &Curtain::_durationHide)
      .Operation("Hide", &Curtain::Hide);
}

}  // namespace Game::UI
