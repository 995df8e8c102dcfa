#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/data/lazy_asset.h"
#include "engine/render/mesh.h"

namespace Game::Zombie {

// The body-part meshes of one skin, each named like the default mesh it replaces. The meshes are
// read when a zombie first wears the skin, which happens as its level is built.
class SkinEnemy : public engine::Asset {
  ENGINE_TYPE(SkinEnemy);

  BaseCore::EnemySkinType Type = BaseCore::EnemySkinType::Default;
  std::vector<engine::LazyAsset<engine::Mesh>> Meshs;

  // The meshes, read on first use; a mesh file that does not read is logged and left out.
  std::vector<engine::Ref<engine::Mesh>> ReadMeshes() const;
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
