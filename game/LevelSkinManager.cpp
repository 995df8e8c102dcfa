/*
 * Moves the world's look forward as normal levels are completed, and keeps the progress widget in
 * step. The work hangs on ProgressLevelSkinChanged: true counts one level and, at a full stage,
 * starts ProgressCompleted, while false just applies the current skin again. The counters are
 * shared through PlayerState, and the icon getters read the same skin number.
 */
#include "game/LevelSkinManager.h"

#include <climits>

#include "core/App.h"
#include "core/Const.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "core/PlayerState.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/StoredCounter.h"

namespace Game {

namespace {

// Flushes at once instead of leaving the new value to a later flush.
void StoreNow(std::string_view key, int value) {
  BaseCore::Platform::Prefs().SetInt(key, value);
  BaseCore::Platform::FlushPrefs();
}

}  // namespace

void LevelSkinManager::Start() {
  BaseCore::Events::ProgressLevelSkinChanged.Subscribe(
      this, &LevelSkinManager::HandlerProgressLevelSkinChanged);
}

void LevelSkinManager::OnDestroy() {
  BaseCore::Events::ProgressLevelSkinChanged.Unsubscribe(
      this, &LevelSkinManager::HandlerProgressLevelSkinChanged);
}

void LevelSkinManager::SwitchLocationSkin(int id) {
  if (id < 0 || static_cast<size_t>(id) >= _offsetSkins.size()) {
    engine::LogWarning("level skin " + std::to_string(id) + " has no texture offset (" +
                       std::to_string(_offsetSkins.size()) + " skins); showing skin 0");
    id = 0;
  }
  // Skin 0 is the fallback, so _offsetSkins needs at least one entry.
  _materialWorld->SetMainTextureOffset(_offsetSkins[static_cast<size_t>(id)]);
}

const std::string& LevelSkinManager::IconOf(int id) const {
  // Falls back to the first icon without a warning, which requires a list that is not empty.
  if (id < 0 || static_cast<size_t>(id) >= _iconsProgress.size()) return _iconsProgress.front();
  return _iconsProgress[static_cast<size_t>(id)];
}

const std::string& LevelSkinManager::GetIconCurrentLevel() const {
  return IconOf(BaseCore::App::PlayerState()->idSkinLevel);
}

const std::string& LevelSkinManager::GetIconNextLevel() const {
  const BaseCore::PlayerState& state = *BaseCore::App::PlayerState();
  const int next = state.idSkinLevel + 1;
  // Wraps the way ProgressCompleted does: with maxSkins 4, skin 2 announces icon 3 and skin 3
  // announces icon 0.
  return IconOf(next >= state.maxSkins ? 0 : next);
}

void LevelSkinManager::ResetProgress() {
  if (BaseCore::PlayerState* state = BaseCore::App::PlayerState()) {
    state->stageProgress = 0;
    state->idSkinLevel = 0;
  }
  // The false event makes the handler apply skin 0 and refresh the widget without counting a
  // level.
  BaseCore::Events::ProgressLevelSkinChanged(false);
}

void LevelSkinManager::HandlerProgressLevelSkinChanged(bool isUp) {
  BaseCore::PlayerState& state = *BaseCore::App::PlayerState();
  if (isUp) {
    state.stageProgress =
        IncrementSaturated(state.stageProgress, INT_MAX, BaseCore::Const::PREFS_STAGE_PROGRESS);
    // With stageLength 5 and progress 4, this completion makes 5, so the counter returns to 0 and
    // the skin advances. The early return leaves the widget to the routine, which refreshes it
    // after the delay.
    if (state.stageProgress >= state.stageLength) {
      state.stageProgress = 0;
      StoreNow(BaseCore::Const::PREFS_STAGE_PROGRESS, 0);
      StartRoutine(ProgressCompleted());
      return;
    }
  } else {
    SwitchLocationSkin(state.idSkinLevel);
  }
  UpdateProgressWidget();
}

engine::Routine LevelSkinManager::ProgressCompleted() {
  BaseCore::PlayerState& state = *BaseCore::App::PlayerState();
  // A negative number and the last skin both lead to 0: with maxSkins 4, 2 becomes 3 and 3 becomes
  // 0.
  state.idSkinLevel =
      state.idSkinLevel < 0 || state.idSkinLevel >= state.maxSkins - 1 ? 0 : state.idSkinLevel + 1;
  SwitchLocationSkin(state.idSkinLevel);
  // Stored before the wait, so a routine stopped during the delay has already saved the new skin.
  StoreNow(BaseCore::Const::PREFS_ID_SKIN_LEVEL, state.idSkinLevel);
  co_await engine::WaitSeconds(kProgressCompletedDelay);
  UpdateProgressWidget();
}

void LevelSkinManager::UpdateProgressWidget() {
  if (_uiLevelProgress) _uiLevelProgress->UpdateInfo();
}

}  // namespace Game

namespace Game {

void LevelSkinManager::Reflect(::engine::TypeBuilder<LevelSkinManager>& type) {
  type.Field("_materialWorld", &LevelSkinManager::_materialWorld)
      .Required()
      .Field("_offsetSkins", &LevelSkinManager::_offsetSkins)
      .Required()
      .Field("_iconsProgress", &LevelSkinManager::_iconsProgress)
      .Required()
      .Field("_uiLevelProgress", &LevelSkinManager::_uiLevelProgress)
      .Operation("SwitchLocationSkin", &LevelSkinManager::SwitchLocationSkin)
      .Operation("ResetProgress", &LevelSkinManager::ResetProgress);
}

}  // namespace Game
