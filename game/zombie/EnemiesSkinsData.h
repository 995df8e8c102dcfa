#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/mesh.h"

namespace Game::Zombie {

// The body-part meshes of one skin, each named like the default mesh it replaces.
class SkinEnemy : public engine::Asset {
  ENGINE_TYPE(SkinEnemy);

  BaseCore::EnemySkinType Type = BaseCore::EnemySkinType::Default;
  std::vector<engine::Ref<engine::Mesh>> Meshs;
};
ENGINE_REGISTER(SkinEnemy)

// The enemy skin catalogue, registered in Controllers at start-up.
class EnemiesSkinsData : public engine::Asset {
  ENGINE_TYPE(EnemiesSkinsData);

  std::vector<engine::Ref<SkinEnemy>> skinEnemies;

  // The first skin of the type; null when there is none.
  const SkinEnemy* GetSkinEnemyByType(BaseCore::EnemySkinType type) const {
    for (const auto& skin : skinEnemies)
      if (skin && skin->Type == type) return skin.Get();
    return nullptr;
  }
};
ENGINE_REGISTER(EnemiesSkinsData)

}  // namespace Game::Zombie
