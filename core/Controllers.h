#pragma once

#include "engine/core/object.h"

namespace BaseCore {
class MyInput;
class FpsAnalytics;
}  // namespace BaseCore
namespace Game {
class AchievementController;
class CameraController;
class DamageNumberController;
class GameController;
class Level;
class LevelSkinManager;
class Player;
}  // namespace Game
namespace Game::Zombie {
class EnemiesSkinsData;
}
namespace Game::Weapon {
class WeaponController;
class WeaponReceiving;
}  // namespace Game::Weapon
namespace Game::UI {
class UIController;
}
namespace Game::Garage {
class Garage;
}

namespace BaseCore {

// One reference per scene controller. Each is written once at start-up (Level at every level
// creation) and read by everybody afterwards; a reader that may run before its entry is written
// tests it first. The references read as empty once their target is gone.
class Controllers {
 public:
  Controllers() = delete;

  static inline engine::Ref<::Game::CameraController> Camera;
  static inline engine::Ref<BaseCore::MyInput> MyInput;
  static inline engine::Ref<::Game::GameController> Game;
  static inline engine::Ref<::Game::Zombie::EnemiesSkinsData> SkinEnemy;
  static inline engine::Ref<::Game::LevelSkinManager> SkinLevel;
  static inline engine::Ref<::Game::Level> Level;
  static inline engine::Ref<::Game::Player> Player;
  static inline engine::Ref<BaseCore::FpsAnalytics> FpsAnalytics;
  static inline engine::Ref<::Game::Weapon::WeaponController> WeaponsController;
  static inline engine::Ref<::Game::AchievementController> Achievements;
  static inline engine::Ref<::Game::UI::UIController> UI;
  static inline engine::Ref<::Game::DamageNumberController> DamageNumber;
  static inline engine::Ref<::Game::Garage::Garage> Garage;
  static inline engine::Ref<::Game::Weapon::WeaponReceiving> WeaponReceiving;

  // Empties every entry: the state the process starts with.
  static void Reset();
};

}  // namespace BaseCore
