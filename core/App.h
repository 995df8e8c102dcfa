#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace Game {
class AchievementPreset;
class LevelsData;
}  // namespace Game
namespace BaseCore::Ads {
class AppLovinService;
}

namespace BaseCore {

class Settings;
class PlayerState;
struct SystemSettings;
struct VibrationSettings;
struct VisualSettings;
struct LogicSettings;
class GameSettings;

// The application facade: short paths to the shared data assets and scene nodes, the one gate
// for advertisements and the one entry for vibrations. Start-up fills it once with Init; every
// reader afterwards goes through the accessors, which read as null before Init and once their
// target is gone. It owns nothing.
class App {
 public:
  App() = delete;

  // Stores the arguments, takes the five settings groups from `settings` and starts the
  // 25-second interstitial spacing from now.
  // Takes references so that a caller's pointer (or nullptr) converts where its type is known.
  static void Init(engine::Ref<engine::Camera> camera, engine::Ref<engine::Transform> runtime,
                   engine::Ref<engine::Transform> runtimeCanvas,
                   std::vector<engine::Ref<Game::AchievementPreset>> achievements,
                   engine::Ref<BaseCore::Settings> settings,
                   engine::Ref<BaseCore::PlayerState> playerState,
                   engine::Ref<Game::LevelsData> levelsData,
                   engine::Ref<Ads::AppLovinService> appLovinService);

  static engine::Camera* Camera() { return _camera.Get(); }
  // Parent of objects created while playing.
  static engine::Transform* Runtime() { return _runtime.Get(); }
  // Parent of interface elements created while playing.
  static engine::Transform* RuntimeCanvas() { return _runtimeCanvas.Get(); }
  static BaseCore::Settings* Settings() { return _settings.Get(); }
  static BaseCore::PlayerState* PlayerState() { return _playerState.Get(); }
  static Game::LevelsData* LevelsData() { return _levelsData.Get(); }
  static Ads::AppLovinService* AppLovinService() { return _appLovinService.Get(); }
  // The groups inside Settings: the same objects, not copies.
  static BaseCore::SystemSettings* SystemSettings();
  static BaseCore::VibrationSettings* VibrationSettings();
  static BaseCore::VisualSettings* VisualSettings();
  static BaseCore::LogicSettings* LogicSettings();
  static BaseCore::GameSettings* GameSettings();
  static const std::vector<engine::Ref<Game::AchievementPreset>>& Achievements() {
    return _achievements;
  }

  // Plays the pattern through the haptics controller, which applies the player's switch and
  // the per-pattern spacing.
  static void Vibrate(HapticType hapticType);

  // More than the interstitial spacing of game time has passed since the last reset.
  static bool CanShowAnAd();
  // The caller checks CanShowAnAd first; onShown runs once the ad is over or was skipped.
  static void ShowInterstitialAd(std::string_view placement, std::function<void()> onShown);
  // onShown(true) when the reward is earned.
  static void ShowRewardedAd(std::string_view placement, std::function<void(bool)> onShown);

  // Back to the state before Init: for tests and for a start-up that runs twice in a process.
  static void Reset();

 private:
  static void ResetTimeShowInterstitialAd();

  static inline engine::Ref<engine::Camera> _camera;
  static inline engine::Ref<engine::Transform> _runtime;
  static inline engine::Ref<engine::Transform> _runtimeCanvas;
  static inline engine::Ref<BaseCore::Settings> _settings;
  static inline engine::Ref<BaseCore::PlayerState> _playerState;
  static inline engine::Ref<Game::LevelsData> _levelsData;
  static inline engine::Ref<Ads::AppLovinService> _appLovinService;
  static inline std::vector<engine::Ref<Game::AchievementPreset>> _achievements;

  // Game time of the last reset of the interstitial spacing, and the spacing in seconds.
  static inline float _lastTimeShowInterstitialAd = 0.0f;
  static inline float _delayShowInterstitialAd = 0.0f;
};

}  // namespace BaseCore
