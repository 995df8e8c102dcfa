/*
 * Passes a blast on to the owner of this object, with direction, force and damaging flag
 * unchanged, by way of the first component there that answers explosions.
 */
#include "game/props/ExplosionReceiver.h"

#include "game/IDamageable.h"
#include "game/props/PropPieces.h"

namespace Game {

void ExplosionReceiver::TakeExplosionDamage(glm::vec3 directionShot, float explosionForce,
                                            bool isDamaging) {
  const engine::GameObject* owner = _owner.Get();
  // No owner set means the blast ends here.
  if (!owner) return;
  if (IDamageable* damageable = FindDamageable(*owner))
    damageable->TakeExplosion(directionShot, explosionForce, isDamaging);
}

}  // namespace Game

namespace Game {

void ExplosionReceiver::Reflect(::engine::TypeBuilder<ExplosionReceiver>& type) {
  type.Field("_owner", &ExplosionReceiver::_owner);
}

}  // namespace Game
