/*
 * Sets and clears the static references behind the facade and hands out the settings groups. Init
 * and Reset write the same eight references and the two interstitial timing values. The group
 * accessors cache nothing: each call resolves the settings reference again and returns the address
 * of a member inside that object, so a group pointer is good only while the settings object lives.
 */
#include "core/App.h"

#include <utility>

#include "core/Settings.h"

namespace BaseCore {

namespace {

// Minimum game time between two interstitials.
constexpr float kInterstitialSpacingSeconds = 25.0f;

}  // namespace

void App::Init(engine::Ref<engine::Camera> camera, engine::Ref<engine::Transform> runtime,
               engine::Ref<engine::Transform> runtimeCanvas,
               std::vector<engine::Ref<Game::AchievementPreset>> achievements,
               engine::Ref<BaseCore::Settings> settings,
               engine::Ref<BaseCore::PlayerState> playerState,
               engine::Ref<Game::LevelsData> levelsData,
               engine::Ref<Ads::AppLovinService> appLovinService) {
  _camera = std::move(camera);
  _runtime = std::move(runtime);
  _runtimeCanvas = std::move(runtimeCanvas);
  _achievements = std::move(achievements);
  _settings = std::move(settings);
  _playerState = std::move(playerState);
  _levelsData = std::move(levelsData);
  _appLovinService = std::move(appLovinService);
  // Outside the span from Init to Reset the spacing is 0, not 25.
  _delayShowInterstitialAd = kInterstitialSpacingSeconds;
  ResetTimeShowInterstitialAd();
}

BaseCore::SystemSettings* App::SystemSettings() {
  // Inside App the plain name Settings means the accessor function, so the type needs its
  // BaseCore:: qualifier.
  BaseCore::Settings* settings = Settings();
  // The test must come before the member's address is taken: doing that through a null pointer is
  // undefined and need not give null, so a caller's own null test could pass.
  return settings ? &settings->System : nullptr;
}

BaseCore::VibrationSettings* App::VibrationSettings() {
  BaseCore::Settings* settings = Settings();
  return settings ? &settings->Vibrations : nullptr;
}

BaseCore::VisualSettings* App::VisualSettings() {
  BaseCore::Settings* settings = Settings();
  return settings ? &settings->Visual : nullptr;
}

BaseCore::LogicSettings* App::LogicSettings() {
  BaseCore::Settings* settings = Settings();
  return settings ? &settings->Logic : nullptr;
}

BaseCore::GameSettings* App::GameSettings() {
  BaseCore::Settings* settings = Settings();
  return settings ? &settings->Game : nullptr;
}

// A field added to Init needs its line here too, or a second start-up would begin with the old
// value.
void App::Reset() {
  _camera = nullptr;
  _runtime = nullptr;
  _runtimeCanvas = nullptr;
  _achievements.clear();
  _settings = nullptr;
  _playerState = nullptr;
  _levelsData = nullptr;
  _appLovinService = nullptr;
  _lastTimeShowInterstitialAd = 0.0f;
  _delayShowInterstitialAd = 0.0f;
}

}  // namespace BaseCore
