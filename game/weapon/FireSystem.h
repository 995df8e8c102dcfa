#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

// A test bench for decals: every click on a surface spawns a projector decal there. At most
// `maxProjectors` exist; a new one replaces the oldest.
class FireSystem : public engine::Component {
  ENGINE_TYPE(FireSystem);

  // Clicks on this layer spawn the wall projector.
  static constexpr int kWallLayer = 15;
  static constexpr float kLift = 0.25f;

  engine::Ref<engine::GameObject> projectorWall;
  engine::Ref<engine::GameObject> projectorEnemy;
  int32_t maxProjectors = 50;
  // The ring buffer of spawned decals.
  std::vector<engine::Ref<engine::GameObject>> projectorsArray;
  // The next ring slot.
  int32_t tmpCount = 0;
  engine::Ref<engine::GameObject> projector;

 protected:
  void Start() override;
  void Update() override;
};
ENGINE_REGISTER(FireSystem)

}  // namespace Game::Weapon
