/*
 * Ties the two enemy material fields to the names that authored data uses.
 */
#include "core/GameMaterials.h"

namespace BaseCore {

void GameMaterials::Reflect(::engine::TypeBuilder<GameMaterials>& type) {
  type.Field("zombieBaseColorMaterial", &GameMaterials::zombieBaseColorMaterial)
      .Field("zombieEyesMaterial", &GameMaterials::zombieEyesMaterial);
}

}  // namespace BaseCore
