/*
 * Registers the fields of a skin and of the skin catalogue by name, so that the registry can reach
 * them.
 */
#include "game/zombie/EnemiesSkinsData.h"

namespace Game::Zombie {

void SkinEnemy::Reflect(::engine::TypeBuilder<SkinEnemy>& type) {
  type.Field("Type", &SkinEnemy::Type).Field("Meshs", &SkinEnemy::Meshs);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void EnemiesSkinsData::Reflect(::engine::TypeBuilder<EnemiesSkinsData>& type) {
  type.Field("skinEnemies", &EnemiesSkinsData::skinEnemies);
}

}  // namespace Game::Zombie
