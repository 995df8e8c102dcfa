/*
 * Registers the material choice for torn-off pieces with the type registry as "materialType".
 */
#include "game/zombie/ParametersForCreatingPiece.h"

namespace Game::Zombie {

void ParametersForCreatingPiece::Reflect(::engine::TypeBuilder<ParametersForCreatingPiece>& type) {
  type.Field("materialType", &ParametersForCreatingPiece::materialType);
}

}  // namespace Game::Zombie
