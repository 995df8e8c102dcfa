/*
 * Registers the ragdoll tuning values with the type registry, each under the name of its own
 * member. The names are plain strings, so renaming a member does not rename its entry.
 */
#include "game/zombie/MarionetteSetting.h"

namespace Game::Zombie {

void MarionetteSetting::Reflect(::engine::TypeBuilder<MarionetteSetting>& type) {
  type.Field("mappingWeight", &MarionetteSetting::mappingWeight)
      .Field("pinWeight", &MarionetteSetting::pinWeight)
      .Field("muscleWeight", &MarionetteSetting::muscleWeight)
      .Field("muscleSpring", &MarionetteSetting::muscleSpring)
      .Field("muscleDamper", &MarionetteSetting::muscleDamper)
      .Field("angularLimits", &MarionetteSetting::angularLimits)
      .Field("internalCollisions", &MarionetteSetting::internalCollisions);
}

}  // namespace Game::Zombie
