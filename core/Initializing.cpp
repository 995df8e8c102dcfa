/*
 * Turns the authored scene into a running game in a single Awake. It publishes the scene's objects
 * through App and Controllers, restores or resets the player's progress, then prepares the
 * interface, garage and game controller. Only after that does it start the game's initiation and
 * announce the stored sound and vibration switches. OnDestroy takes back the one event
 * subscription made on the way.
 */
#include "core/Initializing.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/InfoDebug.h"
#include "core/SystemSettings.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/services/frame_rate_counter.h"
#include "engine/tween/tweens.h"
#include "game/AchievementController.h"
#include "game/CameraController.h"
#include "game/DamageNumberController.h"
#include "game/GameController.h"
#include "game/LevelSkinManager.h"
#include "game/garage/Garage.h"

namespace BaseCore {

// The order matters: each step reads what the steps before it wrote.
void Initializing::Awake() {
  engine::Scene& gameScene = scene();
  gameScene.GetSystem<engine::Tweens>().SetCapacity(kTweenCapacity, kSequenceCapacity);
  engine::Camera* mainCamera = engine::Camera::Main(gameScene);

  Controllers::SkinEnemy = _enemiesSkinsData;
  Controllers::SkinLevel = gameScene.FindObjectOfType<Game::LevelSkinManager>();
  Controllers::Achievements = gameScene.FindObjectOfType<Game::AchievementController>();

  // The App accessors used from here on depend on this call, and Settings()->Init() comes before
  // the first-start question that picks between fresh and saved progress.
  App::Init(mainCamera, _runtime, _runtimeCanvas, _achievements, _settings, _playerState,
            _settings->LevelsData, _appLovinService);
  App::Settings()->Init();
  if (App::Settings()->IsFirstStart())
    App::PlayerState()->FirstStartReset();
  else
    App::PlayerState()->Load();

  const SystemSettings& system = *App::SystemSettings();
  engine::Screen& screen = gameScene.GetSystem<engine::Screen>();
  if (system.NoSleep) screen.SetSleepTimeout(engine::Screen::kNeverSleep);
  // A target of zero or less leaves the frame rate as the platform set it.
  if (system.TargetFrameRate > 0) StartRoutine(SetFPSLimit(system.TargetFrameRate));

  Controllers::Camera = gameScene.FindObjectOfType<Game::CameraController>();
  Controllers::MyInput = _myInput;
  Controllers::FpsAnalytics = _fpsAnalytics;

  // Awake itself does not assign Controllers::UI, yet the next line subscribes through it, so it
  // must be filled by the time Initiation returns.
  _uiController->Initiation();
  Events::PlayerDead.Subscribe(Controllers::UI.Get(), &Game::UI::UIController::ShowLoseScreen);
  // Tells OnDestroy that the subscription exists, in case Awake ended before reaching it.
  _subscribedLoseScreen = true;

  const engine::GameObject& garageTemplate = *App::GameSettings()->prefabGarage;
  // The garage is created and published before the game controller's initiation starts, so that
  // routine can find it.
  Controllers::Garage = gameScene.Instantiate(garageTemplate).GetComponent<Game::Garage::Garage>();
  Controllers::DamageNumber = gameScene.FindObjectOfType<Game::DamageNumberController>();
  Controllers::Game = gameScene.FindObjectOfType<Game::GameController>();

  // The routine belongs to this component and receives a delay of 0.2 seconds.
  StartRoutine(Controllers::Game->Initiation(kGameInitiationDelay));

  if (_textVersion) _textVersion->SetText("Version " + App::Settings()->Version());
  // Logging follows the player's debug switch from here, so the closing message below obeys it,
  // while earlier ones used the default of true.
  InfoDebug::IsEnable = system.IsDebug;
  // Raised late, when the objects created above have had their chance to subscribe and can take
  // the starting values.
  Events::ToggleSoundChanged(system.IsMusic);
  Events::ToggleVibraChanged(system.IsVibra);
  InfoDebug::Log("Initialization completed", InfoDebug::ColorType::cyan);
}

void Initializing::OnDestroy() {
  // The interface may already be gone when the scene is torn down, so the reference is tested
  // before it is used.
  if (_subscribedLoseScreen && Controllers::UI)
    Events::PlayerDead.Unsubscribe(Controllers::UI.Get(), &Game::UI::UIController::ShowLoseScreen);
}

engine::Routine Initializing::SetFPSLimit(int value) {
  // Suspends for one second without blocking start-up; the screen and the frame rate counter then
  // receive the same limit.
  co_await engine::WaitSeconds(kFpsLimitDelay);
  engine::Screen& screen = scene().GetSystem<engine::Screen>();
  screen.SetVSyncCount(0);
  screen.SetTargetFrameRate(value);
  scene().GetSystem<engine::FrameRateCounter>().SetMaximumFrameRate(value);
}

}  // namespace BaseCore

namespace BaseCore {

void Initializing::Reflect(::engine::TypeBuilder<Initializing>& type) {
  // The three fields marked Required are the ones Awake uses without a null test: the interface,
  // the settings and the player state.
  type.Field("_runtime", &Initializing::_runtime)
      .Field("_runtimeCanvas", &Initializing::_runtimeCanvas)
      .Field("_textVersion", &Initializing::_textVersion)
      .Field("_myInput", &Initializing::_myInput)
      .Field("_fpsAnalytics", &Initializing::_fpsAnalytics)
      .Field("_appLovinService", &Initializing::_appLovinService)
      .Field("_uiController", &Initializing::_uiController)
      .Required()
      .Field("_achievements", &Initializing::_achievements)
      .Field("_settings", &Initializing::_settings)
      .Required()
      .Field("_playerState", &Initializing::_playerState)
      .Required()
      .Field("_enemiesSkinsData", &Initializing::_enemiesSkinsData);
}

}  // namespace BaseCore
