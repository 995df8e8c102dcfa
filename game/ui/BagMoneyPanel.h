#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Game::UI {

// The win screen's bag of money: its counter rises as each reward lands, and the bag and the
// counter shake.
class BagMoneyPanel : public engine::Component {
  ENGINE_TYPE(BagMoneyPanel);

  void IncreaseCounter(int value);
  int Coins() const { return _coins; }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _imageBagMoney;
  engine::Ref<engine::RectTransform> _rootSum;
  engine::Ref<engine::Text> _textCoins;
  int _coins = 0;
};
ENGINE_REGISTER(BagMoneyPanel)

}  // namespace Game::UI
