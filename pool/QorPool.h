#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "pool/QorSingleton.h"

namespace engine {
class Scene;
}

namespace SimplePool {

// One template to pool and how many copies to make up front.
struct QorPoolPrefabData {
  ENGINE_TYPE(QorPoolPrefabData);
  engine::Ref<engine::GameObject> prefab;
  int initPoolSize = 0;
};
ENGINE_REGISTER(QorPoolPrefabData)

// The scene-wide pool, keyed by template and reached through static operations. Without a pool
// in the scene they fall back to plain creation and destruction, so callers need not care
// whether one exists.
class QorPool : public QorSingleton<QorPool> {
  ENGINE_TYPE(QorPool);
  using PrefabData = QorPoolPrefabData;

  // An idle copy of the template, inactive and still under the pool: the caller places and
  // activates it. With no idle copy, a new one at the scene root, tracked for its return. With
  // no pool at all, an untracked copy in `scene`.
  static engine::GameObject& GetObject(engine::Scene& scene, const engine::GameObject& prefab);
  // A tracked copy goes back under the pool, inactive; anything else is destroyed.
  static void ReturnObject(engine::GameObject& object);

  // Read once when the pool wakes, then dropped.
  std::vector<PrefabData> prefabDatas;

 protected:
  void Awake() override;

 private:
  struct Tracked {
    engine::Ref<engine::GameObject> instance;  // tells a live copy from a new object at its address
    const engine::GameObject* prefab;
  };

  engine::GameObject& CreateTracked(const engine::GameObject& prefab, engine::Transform* parent);

  // Templates and copies are known by their address, the identity the engine gives objects.
  std::unordered_map<const engine::GameObject*, std::deque<engine::Ref<engine::GameObject>>> _pools;
  std::unordered_map<const engine::GameObject*, Tracked> _objectToPoolDict;
};
ENGINE_REGISTER(QorPool)

}  // namespace SimplePool
