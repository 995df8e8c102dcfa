#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "game/AchievementCounter.h"

namespace Game::UI {

// The screen of a won level: it sums the level's rewards, pays them, moves the weapon unlock
// and the catalogue on, and sends the player to the garage. The reward cells flying into the
// money bag come with the rewards' presentation; the payment and its timing are here.
class WinScreen : public engine::Component {
  ENGINE_TYPE(WinScreen) {
    type.Field("_background", &WinScreen::_background)
        .Field("_textTitle", &WinScreen::_textTitle)
        .Field("_textCoins", &WinScreen::_textCoins);
  }

  static constexpr float kBlockDuration = 0.2f;
  static constexpr float kCellDelay = 0.2f;
  static constexpr float kCollectDelay = 0.3f;
  static constexpr float kCollectStep = 0.35f;
  static constexpr float kAfterCollect = 0.5f;
  static constexpr float kFadeOut = 0.7f;
  static constexpr float kDestroyDelay = 0.8f;

  // Ignored while the screen is already showing a win.
  void Show(const AchievementCounter& counters);
  // The coins this win pays, from the settings' bonuses and the level's critical hits.
  static int TotalReward(const AchievementCounter& counters, bool isPointMoney);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine Sequence(int cells);
  engine::Routine WeaponProgress();
  void DOKill();

  engine::Ref<engine::FadeGroup> _background;
  engine::Ref<engine::Text> _textTitle;
  engine::Ref<engine::Text> _textCoins;
  bool _isShow = false;
  int _coins = 0;
  int _reward = 0;
};
ENGINE_REGISTER(WinScreen)

}  // namespace Game::UI
