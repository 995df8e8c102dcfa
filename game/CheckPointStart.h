#pragma once

#include "game/CheckPoint.h"

namespace Game {

// The first checkpoint of a level: the player waits on it until the game starts.
class CheckPointStart : public CheckPoint {
  ENGINE_TYPE(CheckPointStart);

  BaseCore::CheckPointType Type() const override { return BaseCore::CheckPointType::Start; }
  // Shows the start overlay.
  void Achieved(Player& player) override;
};
ENGINE_REGISTER(CheckPointStart)

}  // namespace Game
