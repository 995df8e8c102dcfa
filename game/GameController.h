#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/tween/tween_handle.h"
#include "game/Player.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponReceiving.h"

namespace Game {

class Level;
struct LevelData;

enum class LevelType : int32_t { normal = 0, bonus = 1 };
ENGINE_ENUM(LevelType, normal, bonus)

// Runs the sequence of levels: keeps the player's place in the catalogue (persisted), builds
// each level from its template behind the curtain, starts play at the first touch, reacts to
// the finish, moves between the level, the garage and the main screen, replays reached melee
// levels as bonus levels and drives the slow motion of the whole game.
class GameController : public engine::Component {
  ENGINE_TYPE(GameController);

  // The highest count of completed levels: the level number shown, one more, must still fit.
  static constexpr int kMaxLevelNumber = INT32_MAX - 1;

  // The physics step outside and during slow motion.
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kSlowMotionFixedStep = 0.01f;

  // A level is being built; cleared when it announces completion.
  static inline bool IsLevelCreated = false;
  // The current level was finished; melee combat stops, the trip back may show an ad.
  static inline bool IsLevelComplete = false;
  // The player accepted the weapon on offer; the win screen opens it.
  static inline bool IsOpenNewWeapon = false;
  // A delayed transition is pending.
  static inline bool IsBlocked = false;
  // A menu that pauses play is open.
  static inline bool IsGamePause = false;

  BaseCore::StateScreen State = BaseCore::StateScreen::Main;
  // Start-up has built the first level and the start touch may begin play.
  bool IsInitiation = false;
  bool IsLoadedBonusLevel = false;
  // Game time at which the current level started.
  float StartLevelTime = 0.0f;
  engine::TweenHandle SlowmotionTween;

  // Catalogue index of the current normal level.
  int CurrentLevel() const { return _currentLevel; }
  // Normal levels completed so far.
  int LevelNumber() const { return _levelNumber; }
  // One-based number of the current normal level, as shown and reported.
  int CurrentLevelNumber() const { return _levelNumber + 1; }
  // Levels started, every start counted.
  int LevelCount() const { return _levelCount; }
  // Passes through the catalogue, from 1.
  int LevelLoop() const { return _levelLoop; }
  Game::LevelType LevelType() const {
    return IsLoadedBonusLevel ? Game::LevelType::bonus : Game::LevelType::normal;
  }
  // The number a level is reported under: its first number for a replayed bonus level.
  int ReportedLevelNumber() const;
  Game::LevelData* CurrentLevelData() const { return _currentLevelData; }

  // Reads the catalogue position from the preference store, defaults where nothing was saved;
  // stored values the catalogue or the counters cannot hold are brought back in with a warning.
  void LoadLevelPosition();
  // Start-up's routine: registers the player and weapons, builds the first level and marks the
  // controller initiated 2 s after that began.
  engine::Routine Initiation(float delay);
  // Play begins: the player leaves the start checkpoint. A second call during play does nothing.
  void StartGame();
  void SetGamePause(bool value) { IsGamePause = value; }
  void NextLevel();
  void ButtonNextLevel();
  void ButtonRestartLevel();
  void ButtonLevelMeleeCombat();
  void ButtonResetProgress();
  void ButtonAdditionalEffectOfHitBat();
  void GoToGarage();
  void GoToMainScreen();
  // Eases the time scale to `endValue` over `duration` s of real time, and back with pingpong.
  void Slowmotion(float endValue, float duration, bool pingpong, float delay);
  void DelayDestroyObject(engine::GameObject& gObject, float delay);
  void ResetWeapons();
  void AdHasBeenViewed() { ++_counterShowRewardedAd; }
  // Below the per-level limit of rewarded ads for money.
  bool CanShowAnAd() const;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine CreateLevel(int number);
  engine::Routine DelayDestroy(engine::Ref<engine::GameObject> gObject, float delay);
  engine::Routine DelayActionRoutine(float delay, std::function<void()> action);
  void DelayAction(float delay, std::function<void()> action, bool isBlocked);
  // Destroys the current level and builds the one the flags and the catalogue position name.
  void RecreateLevel();
  void RestartLevel();
  // The catalogue index the levels repeat from after the last one.
  int RepeatPoint() const;
  // The menu group comes back over the level and the bonus button looks at the catalogue again.
  void BackToMenuScreen();
  void SaveState();
  void AllSaveState();
  void WriteLevelPosition();

  void HandlerPointFinish();
  void HandlePointWeapon();
  void HandlerAddMoney(int value);
  void HandlerOnAchievement(std::string_view message);

  engine::Ref<Player> _player;
  engine::Ref<Weapon::WeaponReceiving> _weaponReceiving;
  engine::Ref<Weapon::WeaponController> _weaponController;
  int _counterShowRewardedAd = 0;
  engine::Ref<Level> _level;
  Game::LevelData* _currentLevelData = nullptr;
  Game::LevelType _completedLevelType = Game::LevelType::normal;
  int _currentLevel = 0;
  int _levelNumber = 0;
  int _levelCount = 0;
  int _levelLoop = 1;
  engine::RoutineHandle _levelCreation;
  bool _subscribed = false;
};
ENGINE_REGISTER(GameController)

}  // namespace Game
