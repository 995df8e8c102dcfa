#include "game/CheckPointFinish.h"

#include "core/Events.h"

namespace Game {

void CheckPointFinish::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  BaseCore::Events::PointFinish();
}

}  // namespace Game
