#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

class Limb;

// The blood a fight leaves behind: splats on the floors and walls behind and under a hit
// zombie, a pool that spreads under a corpse, a spurt and a red cap on a fresh stump. Each kind
// is a ring of at most its `_max...` objects; a new one takes the place of the oldest, so a long
// fight draws no more than a short one. One lives in the game scene; without one the zombies
// bleed nowhere.
class Gore : public engine::Component {
  ENGINE_TYPE(Gore);

 public:
  static Gore* In(const engine::Scene& scene) { return scene.FindObjectOfType<Gore>(); }

  // A shot that hit a zombie at `point` flying along `direction`: blood on the surface behind
  // it and on the floor under it.
  void Splash(glm::vec3 point, glm::vec3 direction);
  // A pool that spreads under `body` once it has come down, and grows as it lies there.
  void PoolUnder(engine::Rigidbody* body);
  // `limb` was torn away: its parent spurts at the joint and keeps a red cap there. The stump
  // placed, or null.
  engine::GameObject* StumpOf(const Limb& limb);

 protected:
  void Update() override;

 private:
  struct Ring {
    std::vector<engine::Ref<engine::GameObject>> objects;
    size_t next = 0;
  };
  struct GrowingPool {
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::GameObject> decal;
    float age = 0.0f;
  };

  engine::GameObject* Place(Ring& ring, int32_t capacity, const engine::GameObject* original,
                            glm::vec3 position, glm::quat rotation);
  bool Decal(glm::vec3 from, glm::vec3 direction, float reach, float size);
  engine::GameObject* SpreadPool(const engine::Rigidbody& body);

  engine::Ref<engine::GameObject> _decal;
  engine::Ref<engine::GameObject> _pool;
  engine::Ref<engine::GameObject> _stump;
  int32_t _maxDecals = 64;
  int32_t _maxPools = 16;
  int32_t _maxStumps = 16;
  // How far behind a hit zombie a wall still gets its blood, and how far below the floor.
  float _splashReach = 2.5f;
  float _decalSize = 0.9f;
  // A pool appears `_poolDelaySeconds` after the death, where the body lies by then, and
  // spreads from its first to its last size over `_poolGrowSeconds`.
  float _poolDelaySeconds = 1.2f;
  glm::vec2 _poolSize{0.4f, 2.0f};
  float _poolGrowSeconds = 4.0f;
  // The layers blood lands on: floors and walls.
  uint32_t _surfaceLayers = (1u << 14) | (1u << 15);

  Ring _decals;
  Ring _pools;
  Ring _stumps;
  std::vector<GrowingPool> _growing;
};
ENGINE_REGISTER(Gore)

}  // namespace Game::Zombie
