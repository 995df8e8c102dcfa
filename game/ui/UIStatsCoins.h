#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The player's coin balance as a whole number, kept up to date.
class UIStatsCoins : public engine::Component {
  ENGINE_TYPE(UIStatsCoins);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerAmountCoinsChanged();

  engine::Ref<engine::Text> _textMoney;
};
ENGINE_REGISTER(UIStatsCoins)

}  // namespace Game::UI
