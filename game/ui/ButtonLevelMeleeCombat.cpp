/*
 * Shows the melee level button when the catalogue has such levels and starts that level on a
 * click, directly or after a rewarded ad. Visibility is recomputed at set-up, at each finished
 * point and at the player's death. A click locks the button, then a short routine fades it,
 * unlocks it and switches it off until the next recomputation.
 */
#include "game/ui/ButtonLevelMeleeCombat.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/LevelsData.h"

namespace Game::UI {

using BaseCore::Events;

void ButtonLevelMeleeCombat::Awake() {
  if (_canvasGroup) _canvasGroup->SetAlpha(0.0f);
}

// The first state is worked out by hand, since the events only report later changes. The
// subscriptions outlast the button being switched off, which is how it can come back.
void ButtonLevelMeleeCombat::Initiation() {
  Events::PointFinish.Subscribe(this, &ButtonLevelMeleeCombat::UpdateState);
  Events::PlayerDead.Subscribe(this, &ButtonLevelMeleeCombat::UpdateState);
  UpdateState();
}

void ButtonLevelMeleeCombat::OnDestroy() {
  Events::PointFinish.Unsubscribe(this, &ButtonLevelMeleeCombat::UpdateState);
  Events::PlayerDead.Unsubscribe(this, &ButtonLevelMeleeCombat::UpdateState);
  KillTweens();
}

void ButtonLevelMeleeCombat::KillTweens() {
  if (_canvasGroup) scene().GetSystem<engine::Tweens>().Kill(*_canvasGroup);
}

void ButtonLevelMeleeCombat::SetShown(bool shown) {
  if (_canvasGroup) _canvasGroup->SetAlpha(shown ? 1.0f : 0.0f);
  gameObject().SetActive(shown);
}

void ButtonLevelMeleeCombat::UpdateState() {
  const Game::LevelsData* levels = BaseCore::App::LevelsData();
  SetShown(levels && levels->AreThereLevelsMeleeCombat());
}

// The lock drops repeated clicks during the fade, so one press can't ask for two ads or two
// levels.
void ButtonLevelMeleeCombat::ButtonClick() {
  if (_isButtonClick) return;
  _isButtonClick = true;
  if (_isShowAd) {
    BaseCore::App::ShowRewardedAd(kAdPlacement, [](bool rewarded) {
      if (rewarded && BaseCore::Controllers::Game)
        BaseCore::Controllers::Game->ButtonLevelMeleeCombat();
    });
  } else if (BaseCore::Controllers::Game) {
    BaseCore::Controllers::Game->ButtonLevelMeleeCombat();
  }
  // Runs whatever the ad's outcome: a declined ad also leaves the button hidden until UpdateState
  // runs again.
  StartRoutine(TurnOffButton());
}

engine::Routine ButtonLevelMeleeCombat::TurnOffButton() {
  KillTweens();
  if (_canvasGroup) engine::FadeTo(*_canvasGroup, 0.0f, kFadeOutDuration);
  // The 0.3 s wait outlasts the 0.2 s fade, so the object isn't switched off in mid-fade.
  co_await engine::WaitSeconds(kHiddenAfter);
  _isButtonClick = false;
  SetShown(false);
}

}  // namespace Game::UI

namespace Game::UI {

void ButtonLevelMeleeCombat::Reflect(::engine::TypeBuilder<ButtonLevelMeleeCombat>& type) {
  type.Field("_canvasGroup", &ButtonLevelMeleeCombat::_canvasGroup)
      .Field("_isShowAd", &ButtonLevelMeleeCombat::_isShowAd)
      .Operation("ButtonClick", &ButtonLevelMeleeCombat::ButtonClick)
      .Operation("UpdateState", &ButtonLevelMeleeCombat::UpdateState);
}

}  // namespace Game::UI
