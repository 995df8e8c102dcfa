#pragma once

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace Game::Zombie {

// The enemy skin catalogue, registered in Controllers at start-up. Its skins come with the
// enemy looks.
class EnemiesSkinsData : public engine::Asset {
  ENGINE_TYPE(EnemiesSkinsData) {}
};
ENGINE_REGISTER(EnemiesSkinsData)

}  // namespace Game::Zombie
