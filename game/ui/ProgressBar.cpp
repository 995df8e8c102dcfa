/*
 * Feeds the level's progress bar and number label from two global events: a built level sets the
 * label, and progress updates set the fill. Updates are applied at once, while only the reset is
 * tweened.
 */
#include "game/ui/ProgressBar.h"

#include <string>

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace Game::UI {

using BaseCore::Events;

// Has no guard against a second call, so it must run once per bar.
void ProgressBar::Initiation() {
  Events::LevelCreatedComplete.Subscribe(this, &ProgressBar::HandlerLevelCreatedComplete);
  Events::UpdateProgress.Subscribe(this, &ProgressBar::HandlerUpdateProgress);
}

void ProgressBar::OnDestroy() {
  KillFillTween();
  Events::LevelCreatedComplete.Unsubscribe(this, &ProgressBar::HandlerLevelCreatedComplete);
  Events::UpdateProgress.Unsubscribe(this, &ProgressBar::HandlerUpdateProgress);
}

void ProgressBar::KillFillTween() {
  if (_scale) scene().GetSystem<engine::Tweens>().Kill(*_scale);
}

// The number counts from zero, so level 0 reads "1". A bonus level shows "B" whatever its number;
// without a game controller the plain number is used.
void ProgressBar::HandlerLevelCreatedComplete(Game::Level&, int number) {
  if (!_textLevel) return;
  const GameController* game = BaseCore::Controllers::Game.Get();
  _textLevel->SetText(game && game->IsLoadedBonusLevel ? "B" : std::to_string(number + 1));
}

void ProgressBar::HandlerUpdateProgress(float value) {
  if (_scale) _scale->SetFillAmount(value);
}

void ProgressBar::ResetProgress() {
  if (!_scale) return;
  // An earlier reset is stopped first, so two tweens don't drive the same fill.
  KillFillTween();
  engine::FillTo(*_scale, 0.0f, kResetDuration);
}

}  // namespace Game::UI

namespace Game::UI {

void ProgressBar::Reflect(::engine::TypeBuilder<ProgressBar>& type) {
  type.Field("_canvasGroup", &ProgressBar::_canvasGroup)
      .Field("_textLevel", &ProgressBar::_textLevel)
      .Field("_scale", &ProgressBar::_scale)
      .Operation("ResetProgress", &ProgressBar::ResetProgress);
}

}  // namespace Game::UI
