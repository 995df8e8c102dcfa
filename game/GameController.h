#pragma once

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The level sequence and screen states. What other parts read of it so far: the screen the
// player is in, whether start-up has finished, the one-based number of the level being played
// and when it started.
class GameController : public engine::Component {
  ENGINE_TYPE(GameController) { type.Operation("StartGame", &GameController::StartGame); }

  // The screen the player is in.
  BaseCore::StateScreen State = BaseCore::StateScreen::Main;
  // Start-up has built the first level and the start touch may begin play.
  bool IsInitiation = false;
  // One-based number of the current normal level, as shown and reported.
  int CurrentLevelNumber = 1;
  // Game time at which the current level started.
  float StartLevelTime = 0.0f;

  // Play begins: the player leaves the start checkpoint. A second call during play does nothing.
  void StartGame();
};
ENGINE_REGISTER(GameController)

}  // namespace Game
