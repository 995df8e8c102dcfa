/*
 * Raises PointFinish after the shared checkpoint handling, so CheckPointAchieved goes out first.
 */
#include "game/CheckPointFinish.h"

#include "core/Events.h"

namespace Game {

void CheckPointFinish::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  BaseCore::Events::PointFinish();
}

}  // namespace Game

namespace Game {

void CheckPointFinish::Reflect(::engine::TypeBuilder<CheckPointFinish>& type) {
  type.Base<CheckPoint>();
}

}  // namespace Game
