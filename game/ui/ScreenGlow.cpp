/*
 * Flashes a glow at full strength and fades it out, starting over on each Show. When the fade ends
 * the object stays active but transparent; only TurnOff deactivates it.
 */
#include "game/ui/ScreenGlow.h"

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace Game::UI {

void ScreenGlow::OnDestroy() {
  KillTweens();
}

void ScreenGlow::KillTweens() {
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void ScreenGlow::Show() {
  gameObject().SetActive(true);
  // Killing the old fade before setting alpha keeps it from pulling the new flash down.
  KillTweens();
  if (!_canvasGroup) return;
  _canvasGroup->SetAlpha(1.0f);
  engine::FadeTo(*_canvasGroup, 0.0f, kFadeDuration);
}

void ScreenGlow::TurnOff() {
  KillTweens();
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
  gameObject().SetActive(false);
}

}  // namespace Game::UI

namespace Game::UI {

void ScreenGlow::Reflect(::engine::TypeBuilder<ScreenGlow>& type) {
  type.Field("_canvasGroup", &ScreenGlow::_canvasGroup)
      .Operation("Show", &ScreenGlow::Show)
      .Operation("TurnOff", &ScreenGlow::TurnOff);
}

}  // namespace Game::UI
