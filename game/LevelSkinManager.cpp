#include "game/LevelSkinManager.h"

#include "core/App.h"
#include "core/Events.h"
#include "core/PlayerState.h"

namespace Game {

void LevelSkinManager::ResetProgress() {
  if (BaseCore::PlayerState* state = BaseCore::App::PlayerState()) {
    state->stageProgress = 0;
    state->idSkinLevel = 0;
  }
  BaseCore::Events::ProgressLevelSkinChanged(false);
}

}  // namespace Game
