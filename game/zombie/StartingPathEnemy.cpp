/*
 * Registers a zombie's start delay and its list of waypoints with the type registry.
 */
#include "game/zombie/StartingPathEnemy.h"

namespace Game::Zombie {

void StartingPathEnemy::Reflect(::engine::TypeBuilder<StartingPathEnemy>& type) {
  type.Field("StartDelay", &StartingPathEnemy::StartDelay).Field("Path", &StartingPathEnemy::Path);
}

}  // namespace Game::Zombie
