/*
 * Pays a set number of coins for a watched rewarded ad. The reward is set from outside, a click
 * asks the game controller whether an ad is allowed, and the ad's callback pays out only on
 * success.
 */
#include "game/ui/ButtonGetMoney.h"

#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/ads/AdPlacements.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace Game::UI {

using BaseCore::App;
using BaseCore::Controllers;
using BaseCore::Events;

void ButtonGetMoney::Start() {
  Events::LevelCreatedComplete.Subscribe(this, &ButtonGetMoney::HandlerLevelCreatedComplete);
}

void ButtonGetMoney::OnDestroy() {
  Events::LevelCreatedComplete.Unsubscribe(this, &ButtonGetMoney::HandlerLevelCreatedComplete);
}

void ButtonGetMoney::SetReward(int value) {
  _rewardCoins = value;
  if (_textMoney) _textMoney->SetText(std::to_string(value));
}

void ButtonGetMoney::ClickButton() {
  if (!Controllers::Game->CanShowAnAd()) return;
  // The amount is fixed at the click, so a SetReward during the ad doesn't change the payout. The
  // callback captures only this number and doesn't depend on the button still existing.
  const int coins = _rewardCoins;
  App::ShowRewardedAd(BaseCore::Ads::AdPlacements::GetMoney, [coins](bool rewarded) {
    if (!rewarded) return;
    // An ad that gave no reward isn't counted; the coins are paid even if the game controller has
    // gone.
    if (Controllers::Game) Controllers::Game->AdHasBeenViewed();
    Events::AddMoney(coins);
  });
}

}  // namespace Game::UI

namespace Game::UI {

void ButtonGetMoney::Reflect(::engine::TypeBuilder<ButtonGetMoney>& type) {
  type.Field("_textMoney", &ButtonGetMoney::_textMoney)
      .Field("_rewardCoins", &ButtonGetMoney::_rewardCoins)
      .Operation("ClickButton", &ButtonGetMoney::ClickButton);
}

}  // namespace Game::UI
