#pragma once

#include <vector>

#include "core/MyInput.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "core/ads/AppLovinService.h"
#include "core/analytics/FpsAnalytics.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "engine/ui/text.h"
#include "game/AchievementPreset.h"
#include "game/ui/UIController.h"
#include "game/zombie/EnemiesSkinsData.h"

namespace BaseCore {

// Wires the game together once, when the scene is created: fills App and Controllers, decides
// between a first start and loading the saved progress, applies the system settings and starts
// the game controller's initiation, which builds the first level. It stays in the scene for the
// whole run because that routine belongs to it. Authored as the scene's last object, so every
// other object of the scene has been created before it runs.
class Initializing : public engine::Component {
  ENGINE_TYPE(Initializing);

  static constexpr int kTweenCapacity = 500;
  static constexpr int kSequenceCapacity = 150;
  // The frame-rate limit waits this long so that start-up runs at the device's own pace.
  static constexpr float kFpsLimitDelay = 1.0f;
  static constexpr float kGameInitiationDelay = 0.2f;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine SetFPSLimit(int value);

  engine::Ref<engine::Transform> _runtime;
  engine::Ref<engine::Transform> _runtimeCanvas;
  engine::Ref<engine::Text> _textVersion;
  engine::Ref<MyInput> _myInput;
  engine::Ref<FpsAnalytics> _fpsAnalytics;
  engine::Ref<Ads::AppLovinService> _appLovinService;
  engine::Ref<Game::UI::UIController> _uiController;
  std::vector<engine::Ref<Game::AchievementPreset>> _achievements;
  engine::Ref<Settings> _settings;
  engine::Ref<PlayerState> _playerState;
  engine::Ref<Game::Zombie::EnemiesSkinsData> _enemiesSkinsData;
  bool _subscribedLoseScreen = false;
};
ENGINE_REGISTER(Initializing)

}  // namespace BaseCore
