#pragma once

#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"

namespace BaseCore {

// The shared enemy materials given to body pieces created while playing.
struct GameMaterials {
  ENGINE_TYPE(GameMaterials);

  // Taken for MaterialType::ZombieBase.
  engine::Ref<engine::Material> zombieBaseColorMaterial;
  // Taken for MaterialType::ZombieEyes.
  engine::Ref<engine::Material> zombieEyesMaterial;
};

}  // namespace BaseCore
