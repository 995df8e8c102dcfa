/*
 * Gives the event bus's static slots their storage and defines the one raise that does more than
 * call handlers. Each slot is constant-initialized with a null handler list, so code running
 * during static start-up can already subscribe. A player's death goes through the base class to
 * the listeners first, and only then is the clock's time formatted and logged. The reset names the
 * slots one by one, so a new slot needs its declaration, its definition and its own reset line.
 */
#include "core/Events.h"

#include <charconv>
#include <string>

#include "core/InfoDebug.h"

namespace BaseCore {

namespace {

// The shortest text that reads back as the same float, like the engine's own number output.
std::string FormatSeconds(double seconds) {
  char buffer[32];
  // Narrowing to float first keeps the text short: the double 0.30000000000000004 becomes the
  // float nearest 0.3 and prints as "0.3".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<float>(seconds));
  // to_chars writes no terminating zero, so the end pointer has to bound the string.
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

// Hides the base call operator instead of overriding it: a raise through an Event<> reference
// would reach the listeners but skip the log.
void PlayerDeadEvent::operator()(const engine::Clock& gameClock) const {
  Event<>::operator()();
  InfoDebug::Log("Игрок умер - > time:" + FormatSeconds(gameClock.time()),
                 InfoDebug::ColorType::grey);
}

Event<> Events::TouchButtonStartLevel;
Event<int> Events::BeginOfLevelCreation;
Event<Game::Level&, int> Events::LevelCreatedComplete;
Event<> Events::GameStarted;
Event<> Events::PointFinish;
Event<> Events::PointWeapon;
Event<Game::CheckPoint&> Events::CheckPointAchieved;
Event<Game::Zombie::Enemy&> Events::EnemyDead;
Event<Game::Zombie::Enemy&, LimbType> Events::EnemyLostLimb;
Event<Game::Zombie::Enemy&> Events::EnemyStartedCrawling;
Event<Game::CheckPointEnemy&> Events::CheckPointEnemyIsCleared;
Event<std::string_view> Events::Achievement;
Event<bool> Events::ProgressLevelSkinChanged;
Event<bool> Events::ProgressOpenWeaponChanged;
Event<> Events::AmountCoinsChanged;
Event<int> Events::AddMoney;
Event<glm::vec2> Events::DownTouchPanel;
Event<glm::vec2> Events::UpTouchPanel;
Event<const PointerData&> Events::DragTouchPanel;
Event<bool> Events::ToggleSoundChanged;
Event<bool> Events::ToggleVibraChanged;
Event<GameType> Events::GameTypeChanged;
Event<> Events::PlayerBeganAim;
Event<> Events::PlayerShot;
Event<> Events::PlayerReload;
Event<> Events::PlayerStartedMoving;
Event<> Events::PlayerStopped;
PlayerDeadEvent Events::PlayerDead;
Event<> Events::FirstShot;
Event<Game::DestructibleDoor&> Events::MakeDamageDoor;
Event<int, int> Events::AmountBulletsHasChanged;
Event<float> Events::UpdateProgress;
Event<int> Events::HpChanged;
Event<ParamType, int> Events::UpgradeWeaponParam;
Event<Game::Weapon::ShootingSettings&> Events::ChangedShootingSettings;
Event<> Events::WeaponMaxLevel;
Event<Game::Weapon::WeaponPresets&> Events::ChangingWeapons;
Event<> Events::ButtonWeaponChangeLeft;
Event<> Events::ButtonWeaponChangeRight;
Event<> Events::CountWeaponsChanged;

// A slot left out here still compiles, but its old handlers would survive the reset. A raise
// already under way finishes normally, since it holds its own reference to the list.
void Events::ResetAll() {
  TouchButtonStartLevel.Reset();
  BeginOfLevelCreation.Reset();
  LevelCreatedComplete.Reset();
  GameStarted.Reset();
  PointFinish.Reset();
  PointWeapon.Reset();
  CheckPointAchieved.Reset();
  EnemyDead.Reset();
  EnemyLostLimb.Reset();
  EnemyStartedCrawling.Reset();
  CheckPointEnemyIsCleared.Reset();
  Achievement.Reset();
  ProgressLevelSkinChanged.Reset();
  ProgressOpenWeaponChanged.Reset();
  AmountCoinsChanged.Reset();
  AddMoney.Reset();
  DownTouchPanel.Reset();
  UpTouchPanel.Reset();
  DragTouchPanel.Reset();
  ToggleSoundChanged.Reset();
  ToggleVibraChanged.Reset();
  GameTypeChanged.Reset();
  PlayerBeganAim.Reset();
  PlayerShot.Reset();
  PlayerReload.Reset();
  PlayerStartedMoving.Reset();
  PlayerStopped.Reset();
  PlayerDead.Reset();
  FirstShot.Reset();
  MakeDamageDoor.Reset();
  AmountBulletsHasChanged.Reset();
  UpdateProgress.Reset();
  HpChanged.Reset();
  UpgradeWeaponParam.Reset();
  ChangedShootingSettings.Reset();
  WeaponMaxLevel.Reset();
  ChangingWeapons.Reset();
  ButtonWeaponChangeLeft.Reset();
  ButtonWeaponChangeRight.Reset();
  CountWeaponsChanged.Reset();
}

}  // namespace BaseCore
