#pragma once

#include "core/Enums.h"
#include "engine/core/type_registry.h"

namespace Game::Zombie {

// How a torn-off piece is drawn.
struct ParametersForCreatingPiece {
  ENGINE_TYPE(ParametersForCreatingPiece);
  BaseCore::MaterialType materialType = BaseCore::MaterialType::ZombieBase;
};

}  // namespace Game::Zombie
