/*
 * Registers a checkpoint kind that adds no fields to its base.
 */
#include "game/CheckPointDefault.h"

namespace Game {

void CheckPointDefault::Reflect(::engine::TypeBuilder<CheckPointDefault>& type) {
  type.Base<CheckPoint>();
}

}  // namespace Game
