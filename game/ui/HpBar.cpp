/*
 * Shows the player's lost health on a slider and fades the bar in or out. Each health change
 * retargets the slider, then shows the bar below full health or hides it otherwise. Slider and
 * group tweens are killed separately, so a new value doesn't cut off a running fade.
 */
#include "game/ui/HpBar.h"

#include <algorithm>

#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/Level.h"
#include "helpers/Utils.h"

namespace Game::UI {

using BaseCore::Events;

// A repeated call only updates the full health; the flag prevents a second subscription.
void HpBar::Initiation(int hpFull) {
  if (!_subscribed) {
    Events::LevelCreatedComplete.Subscribe(this, &HpBar::HandlerLevelCreatedComplete);
    Events::HpChanged.Subscribe(this, &HpBar::HandlerHpChanged);
    _subscribed = true;
  }
  _hpFull = hpFull;
}

void HpBar::OnDestroy() {
  Events::LevelCreatedComplete.Unsubscribe(this, &HpBar::HandlerLevelCreatedComplete);
  Events::HpChanged.Unsubscribe(this, &HpBar::HandlerHpChanged);
  KillGroupTweens();
  if (_slider) scene().GetSystem<engine::Tweens>().Kill(*_slider);
}

void HpBar::KillGroupTweens() {
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

// Health below zero counts as zero. With a full health of 100, hp 25 moves the slider to 0.75 and
// shows the bar; hp 100 moves it to 0 and hides the bar.
void HpBar::HandlerHpChanged(int hp) {
  hp = std::max(hp, 0);
  if (_slider) {
    scene().GetSystem<engine::Tweens>().Kill(*_slider);
    const float lost = 1.0f - EngineHelpers::Utils::Normalize(static_cast<float>(hp), 0.0f,
                                                              static_cast<float>(_hpFull));
    engine::ValueTo(*_slider, lost, kSliderDuration);
  }
  if (hp < _hpFull)
    Show(kShowDuration);
  else
    Hide(kHideDuration);
}

void HpBar::Show(float duration) {
  // Without this check each further hit would restart the fade-in.
  if (_isShow) return;
  _isShow = true;
  KillGroupTweens();
  if (_canvasGroup) engine::FadeTo(*_canvasGroup, 1.0f, duration);
}

void HpBar::Hide(float duration) {
  if (!_isShow) return;
  _isShow = false;
  KillGroupTweens();
  if (_canvasGroup) engine::FadeTo(*_canvasGroup, 0.0f, duration);
}

}  // namespace Game::UI

namespace Game::UI {

void HpBar::Reflect(::engine::TypeBuilder<HpBar>& type) {
  type.Field("_canvasGroup", &HpBar::_canvasGroup)
      .Field("_slider", &HpBar::_slider)
      .Field("_hpFull", &HpBar::_hpFull)
      .Field("_isShow", &HpBar::_isShow)
      .Operation("Show", &HpBar::Show)
      .Operation("Hide", &HpBar::Hide);
}

}  // namespace Game::UI
