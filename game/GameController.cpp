/*
 * Runs the game session: restores the saved level position, builds levels and moves between menu,
 * play and garage. Initiation fills the Controllers registry and the weapons, then starts
 * CreateLevel; later builds go through RecreateLevel, which first destroys the old level. A
 * finished level is recorded by HandlerPointFinish, and ButtonNextLevel then advances and saves
 * the position before rebuilding. Screen switches show the curtain and finish in DelayAction,
 * while Slowmotion drives the clock's time scale and fixed step.
 */
#include "game/GameController.h"

#include <algorithm>
#include <climits>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/Platform.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "core/ads/AdPlacements.h"
#include "core/analytics/Analytics.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/static_batch.h"
#include "engine/storage/prefs.h"
#include "engine/tween/tweens.h"
#include "game/AchievementController.h"
#include "game/CameraController.h"
#include "game/DestructibleDoor.h"
#include "game/Level.h"
#include "game/LevelsData.h"
#include "game/ObjectGettingDamage.h"
#include "game/Player.h"
#include "game/StoredCounter.h"
#include "game/garage/Garage.h"
#include "game/ui/UIController.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponReceiving.h"

namespace Game {

using BaseCore::App;
using BaseCore::Const;
using BaseCore::Controllers;
using BaseCore::Events;

namespace {

constexpr float kInitiatedAfter = 2.0f;
constexpr float kFirstStartResetAfter = 2.0f;
constexpr float kCurtainBeforeLevel = 0.35f;
constexpr float kCurtainScreenSwitch = 0.2f;
constexpr float kLevelCreationCurtain = 0.5f;
constexpr float kLevelBuildDelay = 0.5f;
constexpr float kScreenSwitchDelay = 0.5f;
// Longer than kScreenSwitchDelay, so the ad is asked for 0.3 s after the main canvas returns.
constexpr float kInterstitialDelay = 0.8f;
constexpr float kResetWeaponsDelay = 1.0f;
// The time scale that the slow motion heads for; the duration below is in real seconds, because
// Slowmotion runs its tween in real time.
constexpr float kHeadHitSlowMotion = 0.15f;
constexpr float kHeadHitSlowMotionDuration = 5.0f;

engine::PreferenceStore& Prefs() {
  return BaseCore::Platform::Prefs();
}

}  // namespace

// A bonus replay reports the number stored when its level was first entered, not the player's
// present position.
int GameController::ReportedLevelNumber() const {
  if (IsLoadedBonusLevel && _currentLevelData) return _currentLevelData->firstLevelNumber;
  return CurrentLevelNumber();
}

// CreateLevel zeroes the counter, so the allowance applies to each build of a level. With a
// maximum of 2, counts 0 and 1 pass and 2 is refused.
bool GameController::CanShowAnAd() const {
  return _counterShowRewardedAd < App::GameSettings()->MaxAmountShowRewardedAd();
}

void GameController::Start() {
  Events::PointFinish.Subscribe(this, &GameController::HandlerPointFinish);
  Events::PointWeapon.Subscribe(this, &GameController::HandlePointWeapon);
  Events::AddMoney.Subscribe(this, &GameController::HandlerAddMoney);
  Events::Achievement.Subscribe(this, &GameController::HandlerOnAchievement);
  // Lets OnDestroy skip the unsubscribing when Start never ran.
  _subscribed = true;
}

void GameController::OnDestroy() {
  if (!_subscribed) return;
  Events::PointFinish.Unsubscribe(this, &GameController::HandlerPointFinish);
  Events::PointWeapon.Unsubscribe(this, &GameController::HandlePointWeapon);
  Events::AddMoney.Unsubscribe(this, &GameController::HandlerAddMoney);
  Events::Achievement.Unsubscribe(this, &GameController::HandlerOnAchievement);
}

// Pause and resume both save: a phone may kill a paused app without another word.
void GameController::OnApplicationPause(bool) {
  AllSaveState();
}

void GameController::OnApplicationQuit() {
  AllSaveState();
}

void GameController::LoadLevelPosition() {
  const engine::PreferenceStore& prefs = Prefs();
  _currentLevel = prefs.GetInt(Const::PREFS_LEVEL, 0);
  const int storedNumber = prefs.GetInt(Const::PREFS_LEVEL_NUMBER, 0);
  // The fallback depends on the side that is out of range: a negative number starts over at 0,
  // while one that is too large stays at the maximum.
  _levelNumber = KeptInRange(storedNumber, 0, kMaxLevelNumber,
                             storedNumber < 0 ? 0 : kMaxLevelNumber, Const::PREFS_LEVEL_NUMBER);
  _levelCount = KeptInRange(prefs.GetInt(Const::PREFS_LEVEL_COUNT, 0), 0, INT_MAX, 0,
                            Const::PREFS_LEVEL_COUNT);
  _levelLoop =
      KeptInRange(prefs.GetInt(Const::PREFS_LEVEL_LOOP, 1), 1, INT_MAX, 1, Const::PREFS_LEVEL_LOOP);
  // A position past the end continues where the levels repeat, as winning the last level does.
  if (!App::LevelsData()) return;
  const int levels = App::LevelsData()->AmountLevels();
  // With 10 levels the last index is 9, so a stored 12 moves to the repeat point and a stored -1
  // to level 0.
  if (_currentLevel >= levels)
    _currentLevel = KeptInRange(_currentLevel, 0, levels - 1, RepeatPoint(), Const::PREFS_LEVEL);
  else
    _currentLevel = KeptInRange(_currentLevel, 0, levels - 1, 0, Const::PREFS_LEVEL);
}

// The inner max keeps the upper bound from falling below 0 when there are no levels, as std::clamp
// needs an ordered range. With 10 levels, a setting of 20 gives 9.
int GameController::RepeatPoint() const {
  const int levels = App::LevelsData()->AmountLevels();
  return std::clamp(App::GameSettings()->NumberRepeatLevel(), 0, std::max(levels - 1, 0));
}

// The order matters: the position is loaded before CreateLevel is given _currentLevel, and the
// Controllers entries are set before ResetWeapons and CreateLevel use them. The UI and the garage
// must already be registered. With a delay of 1 s the level starts building at 2 s, IsInitiation
// turns true at 4 s and the first-start reset is considered at 6 s.
engine::Routine GameController::Initiation(float delay) {
  co_await engine::WaitSeconds(delay);
  LoadLevelPosition();

  Controllers::Player = _player;
  Controllers::WeaponReceiving = _weaponReceiving;
  Controllers::WeaponsController = _weaponController;
  ResetWeapons();
  Controllers::UI->HpBar()->Initiation(_player->HpFull());

  co_await engine::WaitSeconds(delay);
  Events::ProgressLevelSkinChanged(false);
  // An earlier build still waiting on its delays would otherwise go on and create a second level.
  _levelCreation.Stop();
  _levelCreation = StartRoutine(CreateLevel(_currentLevel));

  co_await engine::WaitSeconds(kInitiatedAfter);
  IsInitiation = true;

  co_await engine::WaitSeconds(kFirstStartResetAfter);
  if (App::Settings()->IsFirstStart()) {
    App::PlayerState()->FirstStartReset();
    BaseCore::Analytics::WeaponsUpgraded(BaseCore::WeaponType::Shotgun, 0, 1, 0);
  }
}

namespace {

// Fewer draws for a phone: walls, floors and scenery become a few merged meshes, and each prop
// or door draws its parts merged until it breaks. Zombies are left to themselves.
void MergeLevelMeshes(Level& level) {
  engine::BatchStaticGeometry(level.gameObject());
  // Parents first: a prop's pieces are merged with the prop, not on their own.
  for (ObjectGettingDamage* prop :
       level.gameObject().GetComponentsInChildren<ObjectGettingDamage>())
    engine::BatchRigidParts(prop->gameObject());
  for (DestructibleDoor* door : level.gameObject().GetComponentsInChildren<DestructibleDoor>())
    engine::BatchRigidParts(door->gameObject());
}

}  // namespace

// IsLevelCreated is true while the build is under way, not once it is done. The two early exits
// clear it at once; a successful build clears it in the callback given to Level::Initiation.
engine::Routine GameController::CreateLevel(int number) {
  IsLevelCreated = true;
  _counterShowRewardedAd = 0;
  Controllers::UI->Curtain()->Show(true, kLevelCreationCurtain, !IsInitiation);

  LevelsData& levels = *App::LevelsData();
  // A bonus build takes the melee level from the data and ignores the index.
  LevelData* entry = IsLoadedBonusLevel ? levels.GetLevelDataMeleeCombatEnabled()
                                        : &levels.GetLevelDataByIndex(number);
  // The bonus button is hidden while no melee level was reached; nothing to build then.
  if (!entry) {
    IsLevelCreated = false;
    co_return;
  }
  _currentLevelData = entry;
  // A negative value means the level has not been entered yet. With _levelNumber at 4 it becomes
  // 5, and later visits keep it, which is what ReportedLevelNumber relies on for bonus replays.
  if (entry->firstLevelNumber < 0) entry->firstLevelNumber = _levelNumber + 1;

  co_await engine::WaitSeconds(kCurtainBeforeLevel);
  Controllers::Player->ResetState();
  Events::BeginOfLevelCreation(_levelNumber);

  co_await engine::WaitSeconds(kLevelBuildDelay);
  // Read here, the first time the level is entered, while the curtain hides the switch.
  engine::Result<Level*> prefab = entry->LoadPrefab();
  if (!prefab) {
    engine::LogError("the level is not built: " + prefab.error());
    IsLevelCreated = false;
    co_return;
  }
  Level& level = scene().Instantiate(*prefab.value());
  MergeLevelMeshes(level);
  _level = &level;
  level.SetLevelData(entry);
  Controllers::Level = &level;
  // The callback may run after this routine has ended, so it holds a reference that shows whether
  // the level still exists. The number is copied so that the event carries the one this build
  // began with, even if the position has moved on. IsLevelCreated is static, so the controller
  // itself need not be captured.
  engine::Ref<Level> created = &level;
  level.Initiation(IsLoadedBonusLevel, [created, levelNumber = _levelNumber] {
    IsLevelCreated = false;
    if (created) Events::LevelCreatedComplete(*created, levelNumber);
  });
}

void GameController::StartGame() {
  // A second call during play would count the same start twice and report it again.
  if (State == BaseCore::StateScreen::GamePlay) return;
  StartLevelTime = static_cast<float>(clock().time());
  _levelCount = IncrementSaturated(_levelCount, INT_MAX, Const::PREFS_LEVEL_COUNT);
  Prefs().SetInt(Const::PREFS_LEVEL_COUNT, _levelCount);
  BaseCore::Platform::FlushPrefs();
  const std::string levelName = _level ? _level->NameLevel() : std::string();
  BaseCore::Analytics::LevelStarted(levelName, ReportedLevelNumber(), _levelCount, _levelLoop,
                                    engine::EnumName(LevelType()),
                                    engine::EnumName(App::PlayerState()->currentWeaponType));
  // Set before the event goes out, so its handlers already find the game in play.
  State = BaseCore::StateScreen::GamePlay;
  Events::GameStarted();
}

void GameController::HandlerPointFinish() {
  IsLevelComplete = true;
  // Remembered for GoToGarage, which needs the type of the level that was won, even if another has
  // been built by then.
  _completedLevelType = LevelType();
  const std::string levelName = _level ? _level->NameLevel() : std::string();
  BaseCore::Analytics::LevelFinished(levelName, ReportedLevelNumber(), _levelCount, _levelLoop,
                                     engine::EnumName(LevelType()), BaseCore::ResultType::win, 100);
  Controllers::Player->ResetState();
  Controllers::UI->ShowWinScreen(Controllers::Achievements->CounterLevel());
}

void GameController::HandlePointWeapon() {
  Controllers::Player->ResetState();
}

void GameController::HandlerAddMoney(int value) {
  App::PlayerState()->AddCoins(value);
}

void GameController::HandlerOnAchievement(std::string_view message) {
  if (!_level || _level->GameType != BaseCore::GameType::MeleeCombat) return;
  if (message != Const::CriticalHitInHead) return;
  Slowmotion(kHeadHitSlowMotion, kHeadHitSlowMotionDuration, true, 0.0f);
}

// Moves on by one level and saves the position. With 10 levels, winning index 9 makes it 10, so
// the loop count rises by one and the index returns to the repeat point. The level number keeps
// counting up to its maximum and does not go back with the index.
void GameController::NextLevel() {
  IsLoadedBonusLevel = false;
  ++_currentLevel;
  _levelNumber = IncrementSaturated(_levelNumber, kMaxLevelNumber, Const::PREFS_LEVEL_NUMBER);
  if (_currentLevel >= App::LevelsData()->AmountLevels()) {
    _levelLoop = IncrementSaturated(_levelLoop, INT_MAX, Const::PREFS_LEVEL_LOOP);
    // Not flushed here; the flush in WriteLevelPosition covers this value as well.
    Prefs().SetInt(Const::PREFS_LEVEL_LOOP, _levelLoop);
    _currentLevel = RepeatPoint();
  }
  WriteLevelPosition();
}

void GameController::WriteLevelPosition() {
  Prefs().SetInt(Const::PREFS_LEVEL, _currentLevel);
  Prefs().SetInt(Const::PREFS_LEVEL_NUMBER, _levelNumber);
  BaseCore::Platform::FlushPrefs();
}

// Stopping the old routine keeps a half-finished build from adding its level after this one.
// CreateLevel picks the level by IsLoadedBonusLevel, so callers set that flag first.
void GameController::RecreateLevel() {
  if (_level) scene().Destroy(_level->gameObject());
  _levelCreation.Stop();
  _levelCreation = StartRoutine(CreateLevel(_currentLevel));
}

void GameController::RestartLevel() {
  IsLoadedBonusLevel = false;
  RecreateLevel();
}

void GameController::ButtonRestartLevel() {
  // StartGame returns at once while the state is GamePlay, so the state must change before the
  // rebuilt level can be started.
  State = BaseCore::StateScreen::Main;
  RestartLevel();
  BackToMenuScreen();
}

void GameController::BackToMenuScreen() {
  UI::UIController& ui = *Controllers::UI;
  ui.HideGameScreenCanvas();
  ui.ShowMenuScreenCanvas();
  ui.ButtonLevelMeleeCombat()->UpdateState();
}

void GameController::ButtonLevelMeleeCombat() {
  // With no melee level reached there is nothing to replay, so the level on screen stays.
  if (!App::LevelsData()->GetLevelDataMeleeCombatEnabled()) return;
  IsLoadedBonusLevel = true;
  RecreateLevel();
}

void GameController::ButtonNextLevel() {
  State = BaseCore::StateScreen::Main;
  // NextLevel has to come first, because RestartLevel builds whatever _currentLevel holds.
  NextLevel();
  RestartLevel();
  BaseCore::PlayerState& playerState = *App::PlayerState();
  if (Weapon::WeaponPresets* weapon = playerState.WeaponToOpen()) {
    playerState.ProgressOpenWeaponUp();
    // Compared after the progress has gone up, so the win that reaches the upper end of the
    // interval opens the weapon at once.
    weapon->IsOpen = weapon->openProgress >= weapon->intervalProgress.y;
  }
  Events::ProgressLevelSkinChanged(true);
  BackToMenuScreen();
}

void GameController::ButtonResetProgress() {
  _currentLevel = 0;
  _levelNumber = 0;
  _levelCount = 0;
  _levelLoop = 1;
  // WriteLevelPosition stores just the index and the number, so the other two counters are written
  // here, ahead of its flush.
  Prefs().SetInt(Const::PREFS_LEVEL_COUNT, _levelCount);
  Prefs().SetInt(Const::PREFS_LEVEL_LOOP, _levelLoop);
  WriteLevelPosition();
  App::PlayerState()->Reset();
  App::Settings()->Reset();
  ButtonRestartLevel();
  // The controller may be destroyed before the delayed call runs, so the call holds a reference it
  // can test.
  engine::Ref<GameController> self = this;
  scene().GetSystem<engine::Tweens>().DelayedCall(
      kResetWeaponsDelay,
      [self] {
        if (!self) return;
        // Chosen before ResetWeapons, which ends by putting the player state's current weapon in
        // the hands.
        App::PlayerState()->currentWeaponType = BaseCore::WeaponType::Shotgun;
        self->ResetWeapons();
      },
      true);
}

void GameController::ButtonAdditionalEffectOfHitBat() {
  BaseCore::GameSettings& settings = *App::GameSettings();
  settings.AdditionalEffectOfHitBat = !settings.AdditionalEffectOfHitBat;
}

void GameController::GoToGarage() {
  Controllers::UI->Curtain()->Show(true, kCurtainScreenSwitch, false);
  State = BaseCore::StateScreen::Garage;
  SaveState();
  // IsLevelComplete stays set until GoToMainScreen, so a visit to the garage after a win also
  // rebuilds the level, under the curtain and with the same delay as the switch.
  if (IsLevelComplete) {
    Events::ProgressLevelSkinChanged(_completedLevelType == Game::LevelType::normal);
    DelayAction(
        kScreenSwitchDelay, [this] { RestartLevel(); }, true);
  }
  DelayAction(
      kScreenSwitchDelay,
      [] {
        // The level can be absent at this moment, for instance while a rebuild is still waiting to
        // create it.
        if (Controllers::Level) Controllers::Level->TurnOff();
        Controllers::Camera->TurnOff();
        Controllers::Garage->TurnOn();
        Controllers::UI->SwitchMainCanvas(false);
      },
      true);
}

// The garage and the level swap at once, while the camera and the main canvas follow half a second
// later, under the curtain.
void GameController::GoToMainScreen() {
  UI::UIController& ui = *Controllers::UI;
  ui.ShowMenuScreenCanvas();
  ui.Curtain()->Show(true, kCurtainScreenSwitch, false);
  State = BaseCore::StateScreen::Main;
  Controllers::Garage->TurnOff();
  if (Controllers::Level) Controllers::Level->TurnOn();
  DelayAction(
      kScreenSwitchDelay,
      [] {
        Controllers::Camera->TurnOn();
        Controllers::UI->SwitchMainCanvas(true);
      },
      true);
  // The flag is read here before it is cleared below, so returning from the garage again without
  // another win asks for no further ad.
  if (IsLevelComplete && App::CanShowAnAd())
    DelayAction(
        kInterstitialDelay,
        [] { App::ShowInterstitialAd(BaseCore::Ads::AdPlacements::LevelComplete, {}); }, true);
  IsLevelComplete = false;
  IsOpenNewWeapon = false;
}

void GameController::Slowmotion(float endValue, float duration, bool pingpong, float delay) {
  engine::Clock& gameClock = clock();
  gameClock.SetTimeScale(1.0f);
  gameClock.SetFixedDeltaTime(kFixedStep);
  // The running tween is finished and its handle dropped before a new one starts, so that two
  // tweens do not drive the same time scale.
  if (SlowmotionTween.IsActive()) SlowmotionTween.Complete();
  SlowmotionTween = {};
  // With no duration the scale jumps to its value straight away, without a tween and with the
  // normal fixed step; the delay is ignored.
  if (duration == 0.0f) {
    gameClock.SetTimeScale(endValue);
    return;
  }
  // Takes effect immediately, so it also covers the tween's delay.
  gameClock.SetFixedDeltaTime(kSlowMotionFixedStep);
  engine::Clock* clockPtr = &gameClock;
  // Runs in real time because it changes the game clock's own scale: timed by that clock, it would
  // slow itself down as the scale fell.
  engine::TweenHandle tween =
      scene()
          .GetSystem<engine::Tweens>()
          .To<float>([clockPtr] { return clockPtr->timeScale(); },
                     [clockPtr](float value) { clockPtr->SetTimeScale(value); }, endValue, duration)
          .SetDelay(delay)
          .SetRealTime();
  if (pingpong) {
    // A scene run without the game's settings (a level on its own) slows down and back linearly.
    const BaseCore::GameSettings* settings = App::GameSettings();
    if (settings)
      tween.SetEase(settings->SlowMotionCurve2);
    else
      tween.SetEase(engine::Ease::Linear);
    // A ping-pong restores the normal fixed step at its end whatever endValue is.
    tween.OnComplete([clockPtr] { clockPtr->SetFixedDeltaTime(kFixedStep); });
  } else {
    tween.SetEase(engine::Ease::Linear).OnComplete([clockPtr, endValue] {
      // A one-way change restores the step just when it ends at full speed; one that ends at 0.3
      // leaves the game slowed and keeps the slow-motion step.
      if (endValue == 1.0f) clockPtr->SetFixedDeltaTime(kFixedStep);
    });
  }
  SlowmotionTween = tween;
}

void GameController::DelayDestroyObject(engine::GameObject& gObject, float delay) {
  StartRoutine(DelayDestroy(&gObject, delay));
}

// Takes the reference by value, since the routine outlives the call that started it, and tests it
// after the wait because something else may have destroyed the object.
engine::Routine GameController::DelayDestroy(engine::Ref<engine::GameObject> gObject, float delay) {
  co_await engine::WaitSeconds(delay);
  if (gObject) scene().Destroy(*gObject);
}

// IsBlocked is a single flag shared by the delayed actions: each call overwrites it, and the first
// action to come due clears it. In GoToMainScreen that is the screen switch at 0.5 s.
void GameController::DelayAction(float delay, std::function<void()> action, bool isBlocked) {
  IsBlocked = isBlocked;
  StartRoutine(DelayActionRoutine(delay, std::move(action)));
}

engine::Routine GameController::DelayActionRoutine(float delay, std::function<void()> action) {
  co_await engine::WaitSeconds(delay);
  // Cleared before the action runs, so an action that starts another blocking delay keeps its own
  // setting.
  IsBlocked = false;
  action();
}

// Brings the weapon controller and the garage in line with the player state. Both are reset before
// the open weapons are added, so the method can be called repeatedly, and the current weapon is
// set last, once its type has been added.
void GameController::ResetWeapons() {
  Weapon::WeaponController& weapons = *Controllers::WeaponsController;
  Garage::Garage& garage = *Controllers::Garage;
  weapons.ResetWeapon();
  garage.ResetWeapon();
  BaseCore::PlayerState& playerState = *App::PlayerState();
  for (const engine::Ref<Weapon::WeaponPresets>& weapon : playerState.AllWeapons()) {
    if (!weapon || !weapon->IsOpen) continue;
    weapons.AddWeapons(weapon->type);
    garage.AddWeapons(weapon->type);
  }
  if (Weapon::WeaponPresets* current = playerState.Weapon()) weapons.SetWeapons(*current);
}

void GameController::SaveState() {
  App::Settings()->Save();
  App::PlayerState()->Save();
}

void GameController::AllSaveState() {
  // SaveState uses both objects unchecked, so a pause or quit that arrives without them saves
  // nothing.
  if (!App::Settings() || !App::PlayerState()) return;
  SaveState();
  App::PlayerState()->SaveWeapons();
}

}  // namespace Game

namespace Game {

// Initiation registers the three required references and reads the player's health without testing
// them.
void GameController::Reflect(::engine::TypeBuilder<GameController>& type) {
  type.Field("_player", &GameController::_player)
      .Required()
      .Field("_weaponReceiving", &GameController::_weaponReceiving)
      .Required()
      .Field("_weaponController", &GameController::_weaponController)
      .Required()
      .Operation("StartGame", &GameController::StartGame)
      .Operation("NextLevel", &GameController::NextLevel)
      .Operation("ButtonNextLevel", &GameController::ButtonNextLevel)
      .Operation("ButtonRestartLevel", &GameController::ButtonRestartLevel)
      .Operation("ButtonLevelMeleeCombat", &GameController::ButtonLevelMeleeCombat)
      .Operation("ButtonResetProgress", &GameController::ButtonResetProgress)
      .Operation("ButtonAdditionalEffectOfHitBat", &GameController::ButtonAdditionalEffectOfHitBat)
      .Operation("GoToGarage", &GameController::GoToGarage)
      .Operation("GoToMainScreen", &GameController::GoToMainScreen)
      .Operation("SetGamePause", &GameController::SetGamePause)
      .Operation("AdHasBeenViewed", &GameController::AdHasBeenViewed);
}

}  // namespace Game
