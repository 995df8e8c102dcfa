/*
 * Turns a skin's list of mesh assets into usable meshes on request, and registers the fields of
 * the skin and the catalogue by name.
 */
#include "game/zombie/EnemiesSkinsData.h"

#include "engine/core/log.h"

namespace Game::Zombie {

std::vector<engine::Ref<engine::Mesh>> SkinEnemy::ReadMeshes() const {
  std::vector<engine::Ref<engine::Mesh>> meshes;
  for (const engine::LazyAsset<engine::Mesh>& mesh : Meshs) {
    // An empty entry is skipped silently; with three entries and one empty, two come back, so
    // positions need not match Meshs.
    if (mesh.empty()) continue;
    engine::Result<engine::Mesh*> read = mesh.Get();
    if (read)
      meshes.emplace_back(read.value());
    else
      engine::LogError("a skin mesh is not read: " + read.error());
  }
  return meshes;
}

void SkinEnemy::Reflect(::engine::TypeBuilder<SkinEnemy>& type) {
  type.Field("Type", &SkinEnemy::Type).Field("Meshs", &SkinEnemy::Meshs);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void EnemiesSkinsData::Reflect(::engine::TypeBuilder<EnemiesSkinsData>& type) {
  type.Field("skinEnemies", &EnemiesSkinsData::skinEnemies);
}

}  // namespace Game::Zombie
