/*
 * Registers the owner reference, the one field a receiver holds.
 */
#include "game/props/ExplosionReceiver.h"

namespace Game {

void ExplosionReceiver::Reflect(::engine::TypeBuilder<ExplosionReceiver>& type) {
  type.Field("_owner", &ExplosionReceiver::_owner);
}

}  // namespace Game
