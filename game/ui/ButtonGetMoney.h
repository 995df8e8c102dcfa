#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/text.h"

namespace Game {
class Level;
}

namespace Game::UI {

// The garage's coins-for-an-ad button: a watched rewarded ad adds its coins, as often per level
// as the game controller allows.
class ButtonGetMoney : public engine::Component {
  ENGINE_TYPE(ButtonGetMoney);

  void SetReward(int value);
  void ClickButton();
  int RewardCoins() const { return _rewardCoins; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerLevelCreatedComplete(Level&, int) {}

  engine::Ref<engine::Text> _textMoney;
  int _rewardCoins = 0;
};
ENGINE_REGISTER(ButtonGetMoney)

}  // namespace Game::UI
