#pragma once

#include "game/CheckPoint.h"

namespace Game {

// A checkpoint the player passes without stopping; only its tutorial and bound event act.
class CheckPointDefault : public CheckPoint {
  ENGINE_TYPE(CheckPointDefault);

  BaseCore::CheckPointType Type() const override { return BaseCore::CheckPointType::Default; }
};
ENGINE_REGISTER(CheckPointDefault)

}  // namespace Game
