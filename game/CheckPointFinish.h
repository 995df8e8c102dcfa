#pragma once

#include "game/CheckPoint.h"

namespace Game {

// The end of the level's path: reaching it finishes the level.
class CheckPointFinish : public CheckPoint {
  ENGINE_TYPE(CheckPointFinish);

  BaseCore::CheckPointType Type() const override { return BaseCore::CheckPointType::Finish; }
  void Achieved(Player& player) override;
};
ENGINE_REGISTER(CheckPointFinish)

}  // namespace Game
