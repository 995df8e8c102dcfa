/*
 * Writes the player's coin balance to a text at start and again on each AmountCoinsChanged event,
 * reading it afresh from the player state.
 */
#include "game/ui/UIStatsCoins.h"

#include <string>

#include "core/App.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "helpers/Utils.h"

namespace Game::UI {

using BaseCore::Events;

void UIStatsCoins::Start() {
  // The event reports later changes only, so the first value is written by hand.
  HandlerAmountCoinsChanged();
  Events::AmountCoinsChanged.Subscribe(this, &UIStatsCoins::HandlerAmountCoinsChanged);
}

void UIStatsCoins::OnDestroy() {
  Events::AmountCoinsChanged.Unsubscribe(this, &UIStatsCoins::HandlerAmountCoinsChanged);
}

void UIStatsCoins::HandlerAmountCoinsChanged() {
  if (!_textMoney) return;
  const float coins = BaseCore::App::PlayerState()->AmountCoins();
  // The balance is a float, so 12.3 coins read as 12.
  _textMoney->SetText(std::to_string(EngineHelpers::Utils::RoundToInt(coins)));
}

}  // namespace Game::UI

namespace Game::UI {

void UIStatsCoins::Reflect(::engine::TypeBuilder<UIStatsCoins>& type) {
  type.Field("_textMoney", &UIStatsCoins::_textMoney);
}

}  // namespace Game::UI
