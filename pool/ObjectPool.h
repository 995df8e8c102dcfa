#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace SimplePool {

// A template and the name its pool is asked for by.
struct ObjectPoolPrefabData {
  ENGINE_TYPE(ObjectPoolPrefabData);
  std::string name;
  engine::Ref<engine::GameObject> prefab;
};
ENGINE_REGISTER(ObjectPoolPrefabData)

// Pools of copies keyed by configured names. It neither activates nor moves anything: the
// caller activates what it takes and deactivates what it gives back, if it wants to.
class ObjectPool : public engine::Component {
  ENGINE_TYPE(ObjectPool);
  using PrefabData = ObjectPoolPrefabData;

  // An idle copy, else a new one at the scene root. An unconfigured name is the caller's
  // mistake: it is logged and gives null.
  engine::GameObject* GetObject(std::string_view poolName);
  // Queues the object as idle under the name (an unconfigured name is logged and ignored).
  void ReturnObject(std::string_view poolName, engine::GameObject& object);

 protected:
  void Awake() override;

 private:
  // Read once when the pool wakes, then dropped.
  std::vector<PrefabData> _prefabDatas;
  std::unordered_map<std::string, engine::Ref<engine::GameObject>> _prefabs;
  std::unordered_map<std::string, std::deque<engine::Ref<engine::GameObject>>> _pools;
};
ENGINE_REGISTER(ObjectPool)

}  // namespace SimplePool
