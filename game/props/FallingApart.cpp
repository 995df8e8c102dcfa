/*
 * Breaks a prop into loose pieces. It keeps no record of earlier calls, so each caller guards it
 * with a broken flag of its own.
 */
#include "game/props/FallingApart.h"

#include "engine/physics/collider.h"
#include "game/ObjectGettingDamage.h"
#include "game/props/PropPieces.h"

namespace Game {

void FallApart(ObjectGettingDamage& prop, const engine::Ref<engine::Collider>& collider,
               const std::vector<engine::Ref<engine::Transform>>& pieces) {
  prop.RemoveOwnBody();
  if (collider) collider->SetEnabled(false);
  for (const auto& piece : pieces)
    if (piece) LoosenPiece(*piece, true);
}

}  // namespace Game
