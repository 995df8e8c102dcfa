#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/AchievementCounter.h"
#include "game/ui/BagMoneyPanel.h"
#include "game/ui/UIProgressWeaponPanel.h"
#include "game/ui/UIStateCell.h"

namespace Game::UI {

// The screen of a won level, a sequence that runs by itself: the title, one reward cell per
// kind of reward earned, each cell's coins flying into the money bag, then the coins paid, the
// weapon unlock moved on (with its progress panel), the catalogue moved on and the player sent
// to the garage.
class WinScreen : public engine::Component {
  ENGINE_TYPE(WinScreen);

  static constexpr float kBlockDuration = 0.2f;
  static constexpr float kCellDelay = 0.2f;
  static constexpr float kCollectDelay = 0.3f;
  static constexpr float kCollectGap = 0.2f;
  static constexpr float kAfterCollect = 0.5f;
  static constexpr float kPanelsOut = 0.5f;
  static constexpr float kTitleOut = 0.3f;
  static constexpr float kWeaponShowcaseDelay = 0.5f;
  static constexpr float kWeaponShowcaseDuration = 1.8f;
  static constexpr float kWeaponShowcaseHide = 0.2f;
  static constexpr float kFadeOut = 0.7f;
  static constexpr float kDestroyDelay = 0.8f;

  // Ignored while the screen is already showing a win.
  void Show(const AchievementCounter& counters);
  void ResetPanels();
  void SetTextCounters(const AchievementCounter& counters);
  void ShowTitle();
  void ShowBagMoneyPanel();
  void MoveCompleted(UIStateCell& cell);
  void DOKill();

  const std::vector<engine::Ref<UIStateCell>>& Cells() const { return _uiStateCells; }
  int Coins() const { return _coins; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddCell(const engine::Ref<UIStateCell>& prefab, int amount, int reward);
  engine::Routine StatsRoutine();
  engine::Routine CollectRoutine();
  engine::Routine WeaponProgress();

  engine::Ref<engine::GridLayoutGroup> _gridLayoutGroupStatsPanel;
  engine::Ref<BagMoneyPanel> _bagMoneyPanel;
  engine::Ref<UIStateCell> _prefabBonusBoss;
  engine::Ref<UIStateCell> _prefabLevelBonus;
  engine::Ref<UIStateCell> _prefabHeadShot;
  engine::Ref<UIStateCell> _prefabBodyBlast;
  engine::Ref<UIStateCell> _prefabArmShot;
  engine::Ref<UIStateCell> _prefabLegShot;
  engine::Ref<engine::Text> _titleLevelCompleted;
  engine::Ref<engine::FadeGroup> _background;
  engine::Ref<engine::RectTransform> _rectTransformTitle;
  engine::Ref<engine::RectTransform> _rectTransformBagMoneyPanel;
  engine::Ref<engine::RectTransform> _rectTransformAchievementPanel;
  engine::Ref<engine::RectTransform> _rectTransformButtonContinue;
  engine::Ref<UIProgressWeaponPanel> _uiProgressWeaponPanel;
  // The part of the backdrop over the showcase's window, open while the weapon turns there.
  engine::Ref<engine::GameObject> _showcaseWindowFill;
  engine::Ref<engine::RectTransform> _targetBagMoney;
  float _durationCollectRewards = 0.3f;
  bool _isShow = false;
  int _coins = 0;
  std::vector<engine::Ref<UIStateCell>> _uiStateCells;
};
ENGINE_REGISTER(WinScreen)

}  // namespace Game::UI
