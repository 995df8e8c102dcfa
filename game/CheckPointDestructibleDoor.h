#pragma once

#include <cstdint>

#include "engine/core/enum_table.h"
#include "game/CheckPoint.h"
#include "game/DestructibleDoor.h"

namespace Game {

// How the player meets a door: kicks it in passing, or stops until the screen is tapped.
enum class BehaviorCheckPointType : int32_t { AutoAction = 0, ClickToAction = 1 };
ENGINE_ENUM(BehaviorCheckPointType, AutoAction, ClickToAction)

// A door on the path that the player kicks open.
class CheckPointDestructibleDoor : public CheckPoint {
  ENGINE_TYPE(CheckPointDestructibleDoor);

  BaseCore::CheckPointType Type() const override {
    return BaseCore::CheckPointType::DestructibleDoor;
  }

  BehaviorCheckPointType Behavior() const { return _behaviorCheckPoint; }
  bool NeedStopMove() const { return _behaviorCheckPoint == BehaviorCheckPointType::ClickToAction; }

  // A click-to-action door shows its overlay until the kick.
  void Achieved(Player& player) override;
  // The kick lands 0.3 s of game time later and breaks the door.
  void MakeDamageDoor();

 private:
  engine::Routine BreakDoor();

  BehaviorCheckPointType _behaviorCheckPoint = BehaviorCheckPointType::AutoAction;
  engine::Ref<DestructibleDoor> _destructibleDoor;
  float _shakeDecayStart = 0.002f;
  float _shakeIntensityStart = 0.07f;
};
ENGINE_REGISTER(CheckPointDestructibleDoor)

}  // namespace Game
