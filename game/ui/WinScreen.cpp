/*
 * Runs the win sequence as a chain in which each step starts the next. Show builds the reward
 * cells and fades in the backdrop; from there the completion callbacks of the tweens lead through
 * the title and the bag panel, and the last one hands over to coroutines. StatsRoutine reveals the
 * cells, CollectRoutine sends their rewards to the bag, and WeaponProgress is awaited before the
 * coins are credited. The cell list sets the order of both passes, and _coins gathers the payout
 * as each reward lands.
 */
#include "game/ui/WinScreen.h"

#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameSettings.h"
#include "core/Platform.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponReceiving.h"

namespace Game::UI {

using BaseCore::App;
using BaseCore::Controllers;

void WinScreen::Awake() {
  ResetPanels();
  for (const engine::Ref<UIStateCell>& cell : _uiStateCells)
    if (cell) cell->Clear();
}

void WinScreen::OnDestroy() {
  DOKill();
}

// Both a fresh reset and OnDestroy come through here, so each target is tested before its tweens
// are killed.
void WinScreen::DOKill() {
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  if (_background) tweens.Kill(*_background);
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformBagMoneyPanel, _rectTransformAchievementPanel,
        _rectTransformButtonContinue})
    if (block) tweens.Kill(block->transform());
}

// Tweens are killed before the values are set, otherwise one still running would overwrite the
// zero alpha or scale on its next step. The achievement panel keeps its scale, because its cells
// appear one at a time instead.
void WinScreen::ResetPanels() {
  DOKill();
  _background->SetAlpha(0.0f);
  for (const engine::Ref<engine::RectTransform>& block :
       {_rectTransformTitle, _rectTransformBagMoneyPanel, _rectTransformButtonContinue})
    if (block) block->transform().SetLocalScale(glm::vec3(0.0f));
  gameObject().SetActive(false);
}

// _isShow stays set from here until CollectRoutine has finished collecting, so a second call in
// between can neither add the cells twice nor reset _coins halfway.
void WinScreen::Show(const AchievementCounter& counters) {
  if (_isShow) return;
  _isShow = true;
  _coins = 0;
  const GameController& game = *Controllers::Game;
  // An ordinary level 7 gives "关卡 7 完成"; a bonus level has a fixed name in place of the number.
  const std::string title = game.IsLoadedBonusLevel
                                ? std::string("BONUS LEVEL")
                                : "关卡 " + std::to_string(game.CurrentLevelNumber());
  _titleLevelCompleted->SetText(title + " 完成");

  // The reset must come before SetActive(true), since it ends by switching the object off.
  ResetPanels();
  SetTextCounters(counters);
  gameObject().SetActive(true);

  // The callback tests its reference before use, so a fade that completes once the screen is gone
  // starts nothing.
  const engine::Ref<WinScreen> self = this;
  engine::FadeTo(*_background, 1.0f, kBlockDuration).OnComplete([self] {
    if (self) self->ShowTitle();
  });
}

// Grows the title from the zero scale left by ResetPanels; OutBack overshoots full size a little
// before settling.
void WinScreen::ShowTitle() {
  const engine::Ref<WinScreen> self = this;
  scene()
      .GetSystem<engine::Tweens>()
      .Scale(_rectTransformTitle->transform(), 1.0f, kBlockDuration)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        if (self) self->ShowBagMoneyPanel();
      });
}

void WinScreen::ShowBagMoneyPanel() {
  const engine::Ref<WinScreen> self = this;
  scene()
      .GetSystem<engine::Tweens>()
      .Scale(_rectTransformBagMoneyPanel->transform(), 1.0f, kBlockDuration)
      .SetEase(engine::Ease::OutBack)
      .OnComplete([self] {
        if (self) self->StartRoutine(self->StatsRoutine());
      });
}

// The order of these calls is the order in which cells are revealed and later collected. The level
// bonus is added for every win, while a kind of shot with a zero count gets no cell.
void WinScreen::SetTextCounters(const AchievementCounter& counters) {
  const BaseCore::GameSettings& settings = *App::GameSettings();
  AddCell(_prefabLevelBonus, 1, settings.levelBonus);
  if (Controllers::Level && Controllers::Level->IsPointMoney)
    AddCell(_prefabBonusBoss, 1, settings.levelBossBonus);
  if (counters.headShot > 0)
    AddCell(_prefabHeadShot, counters.headShot, counters.coinCounterHeadShot);
  if (counters.bodyBlast > 0)
    AddCell(_prefabBodyBlast, counters.bodyBlast, counters.coinCounterBodyShot);
  if (counters.armShot > 0) AddCell(_prefabArmShot, counters.armShot, counters.coinCounterArmShot);
  if (counters.legShot > 0) AddCell(_prefabLegShot, counters.legShot, counters.coinCounterLegShot);
}

// A kind with no prefab set gets no cell and, because the payout is summed from the cells, no
// coins either.
void WinScreen::AddCell(const engine::Ref<UIStateCell>& prefab, int amount, int reward) {
  if (!prefab) return;
  UIStateCell& cell = scene().Instantiate(*prefab, &_rectTransformAchievementPanel->transform());
  cell.SetInfo(amount, reward);
  cell.TurnOff();
  _uiStateCells.push_back(&cell);
}

// Called once per landed reward. Rewards of 50 and then 30 bring _coins to 80; the bag's counter
// is only the display, and _coins is what CollectRoutine credits.
void WinScreen::MoveCompleted(UIStateCell& cell) {
  _coins += cell.RewardCoins();
  if (_bagMoneyPanel) _bagMoneyPanel->IncreaseCounter(cell.RewardCoins());
}

// Four cells take 4 * 0.2 = 0.8 seconds to appear; an empty reference still costs its delay.
engine::Routine WinScreen::StatsRoutine() {
  for (const engine::Ref<UIStateCell>& cell : _uiStateCells) {
    if (cell) cell->Show();
    co_await engine::WaitSeconds(kCellDelay);
  }
  co_await engine::EndOfFrame();
  // Cells keep their places while a sum flies out of one of them.
  if (_gridLayoutGroupStatsPanel) _gridLayoutGroupStatsPanel->SetEnabled(false);
  StartRoutine(CollectRoutine());
}

engine::Routine WinScreen::CollectRoutine() {
  co_await engine::WaitSeconds(kCollectDelay);
  const engine::Ref<WinScreen> self = this;
  for (const engine::Ref<UIStateCell>& cell : _uiStateCells) {
    if (cell) {
      // The callback keeps its own copy of the reference, as it runs after the loop has moved on
      // to other cells.
      const engine::Ref<UIStateCell> landing = cell;
      cell->MoveTarget(*_targetBagMoney, _durationCollectRewards, [self, landing] {
        if (self && landing) self->MoveCompleted(*landing);
      });
    }
    // With the default 0.3 second flight the two waits make 0.15 + 0.2 = 0.35 seconds, so one
    // reward lands before the next leaves. Flights longer than 0.4 seconds overlap.
    co_await engine::WaitSeconds(_durationCollectRewards * 0.5f);
    co_await engine::WaitSeconds(kCollectGap);
  }
  // The last reward has to land before _coins is credited below. It has half a flight plus 0.2 +
  // 0.5 seconds to do so, which holds for flights shorter than 1.4 seconds.
  co_await engine::WaitSeconds(kAfterCollect);

  _isShow = false;
  // Clears any leftover tween so that none works against the closing ones started next.
  DOKill();
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  tweens.Scale(_rectTransformBagMoneyPanel->transform(), 0.0f, kPanelsOut)
      .SetEase(engine::Ease::InBack);
  tweens.Scale(_rectTransformAchievementPanel->transform(), 0.0f, kPanelsOut)
      .SetEase(engine::Ease::InBack);
  tweens.Scale(_rectTransformTitle->transform(), 0.0f, kTitleOut);

  GameController& game = *Controllers::Game;
  if (!game.IsLoadedBonusLevel) co_await WeaponProgress();

  engine::FadeTo(*_background, 0.0f, kFadeOut).SetEase(engine::Ease::InFlash);
  // The reward and the next level reach the disk in one write of the preferences, after the
  // weapon progress above: a run cut short here replays the level, never skips its reward.
  App::PlayerState()->CreditCoins(_coins);
  // A bonus level pays its coins but leaves both the weapon progress and the level number where
  // they were.
  if (GameController::IsLevelComplete && !game.IsLoadedBonusLevel) game.NextLevel();
  BaseCore::Platform::FlushPrefs();
  co_await engine::WaitSeconds(kFadeOut);

  // The destruction is handed to the game controller with a delay, because this screen switches
  // itself off just below.
  game.DelayDestroyObject(gameObject(), kDestroyDelay);
  game.GoToGarage();
  gameObject().SetActive(false);
}

// The weapon is fetched before the progress step, so the opening and the showcase both concern the
// one that was next when the level ended. With no weapon left to open, nothing is shown or saved.
engine::Routine WinScreen::WeaponProgress() {
  BaseCore::PlayerState& playerState = *App::PlayerState();
  Weapon::WeaponPresets* weapon = playerState.WeaponToOpen();
  if (!weapon) co_return;
  const engine::Ref<Weapon::WeaponPresets> next = weapon;
  playerState.ProgressOpenWeaponUp();
  if (GameController::IsOpenNewWeapon) {
    // The flag is static and outlives this screen; left set, it would open another weapon at the
    // next win. This path skips the showcase.
    GameController::IsOpenNewWeapon = false;
    playerState.OpenWeapon(*next);
    playerState.SaveWeapons();
    co_return;
  }
  // The 0.5 second delay matches kPanelsOut, so the reward panels have shrunk away before the
  // showcase starts. The whole showcase takes 0.5 + 1.8 + 0.2 = 2.5 seconds.
  co_await engine::WaitSeconds(kWeaponShowcaseDelay);
  // The backdrop opens where the showcase turns the weapon.
  if (_showcaseWindowFill) _showcaseWindowFill->SetActive(false);
  if (Controllers::WeaponReceiving)
    Controllers::WeaponReceiving->TurnOn(
        next->type, _uiProgressWeaponPanel ? _uiProgressWeaponPanel->Window() : nullptr);
  if (_uiProgressWeaponPanel) _uiProgressWeaponPanel->Show();
  co_await engine::WaitSeconds(kWeaponShowcaseDuration);
  if (_uiProgressWeaponPanel) _uiProgressWeaponPanel->Hide();
  // Gives the panel time to hide before the model is turned off and the backdrop closed again.
  co_await engine::WaitSeconds(kWeaponShowcaseHide);
  if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOff();
  if (_showcaseWindowFill) _showcaseWindowFill->SetActive(true);
  playerState.SaveWeapons();
}

}  // namespace Game::UI

namespace Game::UI {

// Binds the scene references and the flight duration by name. _isShow, _coins and the cell list
// are left out, being state of a single run.
void WinScreen::Reflect(::engine::TypeBuilder<WinScreen>& type) {
  type.Field("_gridLayoutGroupStatsPanel", &WinScreen::_gridLayoutGroupStatsPanel)
      .Field("_bagMoneyPanel", &WinScreen::_bagMoneyPanel)
      .Field("_prefabBonusBoss", &WinScreen::_prefabBonusBoss)
      .Field("_prefabLevelBonus", &WinScreen::_prefabLevelBonus)
      .Field("_prefabHeadShot", &WinScreen::_prefabHeadShot)
      .Field("_prefabBodyBlast", &WinScreen::_prefabBodyBlast)
      .Field("_prefabArmShot", &WinScreen::_prefabArmShot)
      .Field("_prefabLegShot", &WinScreen::_prefabLegShot)
      .Field("_titleLevelCompleted", &WinScreen::_titleLevelCompleted)
      .Field("_background", &WinScreen::_background)
      .Field("_rectTransformTitle", &WinScreen::_rectTransformTitle)
      .Field("_rectTransformBagMoneyPanel", &WinScreen::_rectTransformBagMoneyPanel)
      .Field("_rectTransformAchievementPanel", &WinScreen::_rectTransformAchievementPanel)
      .Field("_rectTransformButtonContinue", &WinScreen::_rectTransformButtonContinue)
      .Field("_uiProgressWeaponPanel", &WinScreen::_uiProgressWeaponPanel)
      .Field("_showcaseWindowFill", &WinScreen::_showcaseWindowFill)
      .Field("_targetBagMoney", &WinScreen::_targetBagMoney)
      .Field("_durationCollectRewards", &WinScreen::_durationCollectRewards);
}

}  // namespace Game::UI
