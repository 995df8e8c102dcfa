/*
 * Turns achievement messages into counted coins and flying pictures at a steady pace. The event
 * handler only adds to a pool; the routine begun in Start empties that pool in batches and shows
 * one message per interval. A newly created level resets the counter alone.
 */
#include "game/AchievementController.h"

#include <utility>

#include "core/App.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "game/AchievementPreset.h"
#include "game/Level.h"
#include "game/UIAchievement.h"

namespace Game {

using BaseCore::Events;

void AchievementController::Start() {
  Events::Achievement.Subscribe(this, &AchievementController::HandlerOnAchievement);
  Events::LevelCreatedComplete.Subscribe(this, &AchievementController::HandlerLevelCreatedComplete);
  StartRoutine(DisplayQueue());
}

// Mirrors the subscriptions in Start pair by pair, so that no event calls a destroyed controller.
void AchievementController::OnDestroy() {
  Events::Achievement.Unsubscribe(this, &AchievementController::HandlerOnAchievement);
  Events::LevelCreatedComplete.Unsubscribe(this,
                                           &AchievementController::HandlerLevelCreatedComplete);
}

void AchievementController::HandlerOnAchievement(std::string_view message) {
  // Stored as a string of its own, since the message is shown after the caller's view may have
  // ended.
  _poolAchievement.emplace_back(message);
}

void AchievementController::HandlerLevelCreatedComplete(Level&, int) {
  _counterLevel.ResetCounter();
}

engine::Routine AchievementController::DisplayQueue() {
  std::vector<std::string> batch;
  for (;;) {
    // Without this wait an empty pool would keep the loop spinning inside one frame.
    co_await engine::EndOfFrame();
    // Messages that arrive during the waits below go to the pool and cannot disturb the loop over
    // the batch. Three messages at 0.2 seconds take about 0.6 seconds, and newer ones follow after
    // that. The clear gives the moved-from vector a known empty state.
    batch = std::move(_poolAchievement);
    _poolAchievement.clear();
    for (const std::string& message : batch) {
      ShowCriticalHit(message);
      co_await engine::WaitSeconds(_intervalSpawn);
    }
  }
}

void AchievementController::ShowCriticalHit(const std::string& message) {
  const AchievementPreset* preset = nullptr;
  // The first preset with this message wins; a message without one is dropped uncounted.
  for (const auto& candidate : BaseCore::App::Achievements())
    if (candidate && candidate->id_message == message) {
      preset = candidate.Get();
      break;
    }
  if (!preset) return;
  // Counted before the picture is considered, so the coins are earned with flying images off too.
  _counterLevel.IncreaseCounter(preset->type, static_cast<float>(_price));
  if (!_useFlyingImages || !preset->prefab || !_rootUI) return;
  engine::GameObject& image = scene().Instantiate(*preset->prefab, &_rootUI->transform());
  if (UIAchievement* flying = image.GetComponent<UIAchievement>())
    flying->Initiation(preset->sprite, _spline.Get());
}

}  // namespace Game

namespace Game {

void AchievementController::Reflect(::engine::TypeBuilder<AchievementController>& type) {
  type.Field("_useFlyingImages", &AchievementController::_useFlyingImages)
      .Field("_rootUI", &AchievementController::_rootUI)
      .Field("_spline", &AchievementController::_spline)
      .Field("_intervalSpawn", &AchievementController::_intervalSpawn)
      .Field("_price", &AchievementController::_price);
}

}  // namespace Game
