#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "core/Event.h"
#include "engine/core/clock.h"

// The bus only passes these along; their owners define them.
namespace Game {
class Level;
class CheckPoint;
class CheckPointEnemy;
class DestructibleDoor;
}  // namespace Game
namespace Game::Zombie {
class Enemy;
}
namespace Game::Weapon {
struct ShootingSettings;
class WeaponPresets;
}  // namespace Game::Weapon
namespace BaseCore {
struct PointerData;
}

namespace BaseCore {

// The player's death: raised with the game clock so the debug log can tell when it happened,
// which it does after every listener has run.
class PlayerDeadEvent : public Event<> {
 public:
  void operator()(const engine::Clock& gameClock) const;
};

// Every notification between the game's components. A listener subscribes when it becomes
// active and unsubscribes the same handler when it is destroyed; whoever has news raises it:
//   Events::PointFinish.Subscribe(this, &GameController::HandlerPointFinish);
//   Events::PointFinish();
// The slots live for the whole process and nothing clears them during play.
class Events {
 public:
  Events() = delete;

  static Event<> TouchButtonStartLevel;
  // The zero-based number of the level about to be created.
  static Event<int> BeginOfLevelCreation;
  static Event<Game::Level&, int> LevelCreatedComplete;
  static Event<> GameStarted;
  static Event<> PointFinish;
  static Event<> PointWeapon;
  static Event<Game::CheckPoint&> CheckPointAchieved;
  static Event<Game::Zombie::Enemy&> EnemyDead;
  // A living zombie lost a limb (a whole arm or leg counts once, with what it carried away).
  static Event<Game::Zombie::Enemy&, LimbType> EnemyLostLimb;
  // A zombie that lost a leg goes on crawling.
  static Event<Game::Zombie::Enemy&> EnemyStartedCrawling;
  static Event<Game::CheckPointEnemy&> CheckPointEnemyIsCleared;
  // One of the achievement messages of Const.
  static Event<std::string_view> Achievement;
  static Event<bool> ProgressLevelSkinChanged;
  static Event<bool> ProgressOpenWeaponChanged;
  static Event<> AmountCoinsChanged;
  static Event<int> AddMoney;
  // Screen positions in pixels.
  static Event<glm::vec2> DownTouchPanel;
  static Event<glm::vec2> UpTouchPanel;
  static Event<const PointerData&> DragTouchPanel;
  static Event<bool> ToggleSoundChanged;
  static Event<bool> ToggleVibraChanged;
  static Event<GameType> GameTypeChanged;
  static Event<> PlayerBeganAim;
  static Event<> PlayerShot;
  static Event<> PlayerReload;
  static Event<> PlayerStartedMoving;
  static Event<> PlayerStopped;
  static PlayerDeadEvent PlayerDead;
  static Event<> FirstShot;
  static Event<Game::DestructibleDoor&> MakeDamageDoor;
  // Shots left in the magazine, magazine size.
  static Event<int, int> AmountBulletsHasChanged;
  // Progress along the level's path.
  static Event<float> UpdateProgress;
  static Event<int> HpChanged;
  static Event<ParamType, int> UpgradeWeaponParam;
  // The record itself, not a copy, so later upgrades reach the listener at once.
  static Event<Game::Weapon::ShootingSettings&> ChangedShootingSettings;
  static Event<> WeaponMaxLevel;
  static Event<Game::Weapon::WeaponPresets&> ChangingWeapons;
  static Event<> ButtonWeaponChangeLeft;
  static Event<> ButtonWeaponChangeRight;
  static Event<> CountWeaponsChanged;

  // Drops every handler of every event: the state the process starts with. For tests and for
  // a start-up that runs more than once in one process.
  static void ResetAll();
};

}  // namespace BaseCore
