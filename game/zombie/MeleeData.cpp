/*
 * Registers the blade damage range with the type registry as "damage".
 */
#include "game/zombie/MeleeData.h"

namespace Game::Zombie {

void MeleeData::Reflect(::engine::TypeBuilder<MeleeData>& type) {
  type.Field("damage", &MeleeData::damage);
}

}  // namespace Game::Zombie
