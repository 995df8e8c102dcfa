#include "game/ui/WinScreen.h"

#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/garage/Garage.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponReceiving.h"

namespace Game::UI {

using BaseCore::App;
using BaseCore::Controllers;

namespace {

constexpr float kWeaponShowcaseDelay = 0.5f;
constexpr float kWeaponShowcaseDuration = 1.8f;
constexpr float kWeaponShowcaseHide = 0.2f;

struct RewardCell {
  int amount;
  int reward;
};

// The cells of the reward list in their order: the level bonus always, the boss bonus for a
// level with a money point, then each kind of critical hit that happened.
std::vector<RewardCell> RewardCells(const AchievementCounter& counters, bool isPointMoney) {
  const BaseCore::GameSettings& settings = *App::GameSettings();
  std::vector<RewardCell> cells{{1, settings.levelBonus}};
  if (isPointMoney) cells.push_back({1, settings.levelBossBonus});
  if (counters.headShot > 0) cells.push_back({counters.headShot, counters.coinCounterHeadShot});
  if (counters.bodyBlast > 0) cells.push_back({counters.bodyBlast, counters.coinCounterBodyShot});
  if (counters.armShot > 0) cells.push_back({counters.armShot, counters.coinCounterArmShot});
  if (counters.legShot > 0) cells.push_back({counters.legShot, counters.coinCounterLegShot});
  return cells;
}

}  // namespace

int WinScreen::TotalReward(const AchievementCounter& counters, bool isPointMoney) {
  int total = 0;
  for (const RewardCell& cell : RewardCells(counters, isPointMoney))
    total += cell.reward;
  return total;
}

void WinScreen::Awake() {
  _background->SetAlpha(0.0f);
  gameObject().SetActive(false);
}

void WinScreen::OnDestroy() {
  DOKill();
}

void WinScreen::DOKill() {
  if (_background) scene().GetSystem<engine::Tweens>().Kill(*_background);
}

void WinScreen::Show(const AchievementCounter& counters) {
  if (_isShow) return;
  _isShow = true;
  _coins = 0;
  const GameController& game = *Controllers::Game;
  const std::string title = game.IsLoadedBonusLevel
                                ? std::string("BONUS LEVEL")
                                : "关卡 " + std::to_string(game.CurrentLevelNumber());
  _textTitle->SetText(title + " 完成");
  if (_textCoins) _textCoins->SetText("0");

  const bool isPointMoney = Controllers::Level && Controllers::Level->IsPointMoney;
  const std::vector<RewardCell> cells = RewardCells(counters, isPointMoney);
  _reward = TotalReward(counters, isPointMoney);

  DOKill();
  _background->SetAlpha(0.0f);
  gameObject().SetActive(true);
  engine::FadeTo(*_background, 1.0f, kBlockDuration);
  StartRoutine(Sequence(static_cast<int>(cells.size())));
}

engine::Routine WinScreen::Sequence(int cells) {
  // The backdrop, the title and the money bag come in one after the other.
  co_await engine::WaitSeconds(3 * kBlockDuration);
  for (int i = 0; i < cells; ++i)
    co_await engine::WaitSeconds(kCellDelay);
  co_await engine::EndOfFrame();

  co_await engine::WaitSeconds(kCollectDelay);
  const int perCell = cells > 0 ? _reward / cells : 0;
  for (int i = 0; i < cells; ++i) {
    co_await engine::WaitSeconds(kCollectStep);
    _coins = i + 1 == cells ? _reward : _coins + perCell;
    if (_textCoins) _textCoins->SetText(std::to_string(_coins));
  }
  co_await engine::WaitSeconds(kAfterCollect);
  _isShow = false;

  GameController& game = *Controllers::Game;
  if (!game.IsLoadedBonusLevel) co_await WeaponProgress();

  DOKill();
  engine::FadeTo(*_background, 0.0f, kFadeOut).SetEase(engine::Ease::InFlash);
  if (GameController::IsLevelComplete && !game.IsLoadedBonusLevel) game.NextLevel();
  App::PlayerState()->AddCoins(_coins);
  co_await engine::WaitSeconds(kFadeOut);

  game.DelayDestroyObject(gameObject(), kDestroyDelay);
  game.GoToGarage();
  gameObject().SetActive(false);
}

engine::Routine WinScreen::WeaponProgress() {
  BaseCore::PlayerState& playerState = *App::PlayerState();
  Weapon::WeaponPresets* weapon = playerState.WeaponToOpen();
  if (!weapon) co_return;
  engine::Ref<Weapon::WeaponPresets> next = weapon;
  playerState.ProgressOpenWeaponUp();
  if (GameController::IsOpenNewWeapon) {
    GameController::IsOpenNewWeapon = false;
    next->IsOpen = true;
    Controllers::WeaponsController->AddWeapons(next->type);
    Controllers::Garage->AddWeapons(next->type);
    playerState.SaveWeapons();
    co_return;
  }
  co_await engine::WaitSeconds(kWeaponShowcaseDelay);
  if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOn(next->type);
  co_await engine::WaitSeconds(kWeaponShowcaseDuration + kWeaponShowcaseHide);
  if (Controllers::WeaponReceiving) Controllers::WeaponReceiving->TurnOff();
  playerState.SaveWeapons();
}

}  // namespace Game::UI
