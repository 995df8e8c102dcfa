#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Game::UI {

// One reward cell of the win screen: how many of a kind were earned and the coins they pay.
// Its sum flies into the money bag when collected.
class UIStateCell : public engine::Component {
  ENGINE_TYPE(UIStateCell);

  static constexpr float kShowDuration = 0.25f;
  static constexpr float kFlightScale = 0.2f;

  int RewardCoins() const { return _reward; }
  int AmountAchievements() const { return _amountAchievements; }

  void SetInfo(int amountAchievements, int reward);
  void Clear();
  // Pops the cell in; a cell with nothing earned stays hidden.
  void Show();
  void TurnOff();
  // Flies the sum to `target` over `duration`; `onArrived` runs when it lands.
  void MoveTarget(engine::RectTransform& target, float duration, std::function<void()> onArrived);

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _transform;
  engine::Ref<engine::RectTransform> _transformSum;
  engine::Ref<engine::Text> _textAmountAchievements;
  engine::Ref<engine::Text> _textReward;
  int _amountAchievements = 0;
  int _reward = 0;
};
ENGINE_REGISTER(UIStateCell)

}  // namespace Game::UI
