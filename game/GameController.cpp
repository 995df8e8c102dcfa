#include "game/GameController.h"

#include "core/Events.h"

namespace Game {

void GameController::StartGame() {
  if (State == BaseCore::StateScreen::GamePlay) return;
  StartLevelTime = static_cast<float>(clock().time());
  State = BaseCore::StateScreen::GamePlay;
  BaseCore::Events::GameStarted();
}

}  // namespace Game
