/*
 * Hands out copies of configured prefabs by name and takes them back. Waking turns the configured
 * list into two maps with the same keys, one of prefabs and one of idle queues. Taking an object
 * drains the queue from the front before it creates a copy, and returning one appends it at the
 * back, so the copy idle longest goes out first.
 */
#include "pool/ObjectPool.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace SimplePool {

void ObjectPool::Awake() {
  for (const PrefabData& data : _prefabDatas) {
    // When a name is listed twice, the later prefab replaces the earlier one.
    _prefabs[data.name] = data.prefab;
    // Indexing creates the empty queue. GetObject and ReturnObject recognise a configured name by
    // this entry alone.
    _pools[data.name];
  }
  _prefabDatas.clear();
}

engine::GameObject* ObjectPool::GetObject(std::string_view poolName) {
  auto pool = _pools.find(std::string(poolName));
  if (pool == _pools.end()) {
    engine::LogError("ObjectPool '" + gameObject().name() + "': no pool named \"" +
                     std::string(poolName) + "\"");
    return nullptr;
  }
  auto& idle = pool->second;
  while (!idle.empty()) {
    engine::Ref<engine::GameObject> copy = idle.front();
    idle.pop_front();
    // A copy destroyed by someone else while it sat in the pool is simply forgotten.
    if (copy) return copy.Get();
  }
  // The key is sure to be here because Awake fills both maps together. An empty prefab reference
  // shows up only now, once no idle copy is left.
  const engine::Ref<engine::GameObject>& prefab = _prefabs[pool->first];
  if (!prefab) {
    engine::LogError("ObjectPool '" + gameObject().name() + "': pool \"" + pool->first +
                     "\" has no prefab");
    return nullptr;
  }
  return &scene().Instantiate(*prefab);
}

void ObjectPool::ReturnObject(std::string_view poolName, engine::GameObject& object) {
  auto pool = _pools.find(std::string(poolName));
  if (pool == _pools.end()) {
    engine::LogError("ObjectPool '" + gameObject().name() + "': no pool named \"" +
                     std::string(poolName) + "\"");
    return;
  }
  pool->second.push_back(object);
}

}  // namespace SimplePool

namespace SimplePool {

void ObjectPoolPrefabData::Reflect(::engine::TypeBuilder<ObjectPoolPrefabData>& type) {
  type.Field("name", &ObjectPoolPrefabData::name).Field("prefab", &ObjectPoolPrefabData::prefab);
}

}  // namespace SimplePool

namespace SimplePool {

void ObjectPool::Reflect(::engine::TypeBuilder<ObjectPool>& type) {
  type.Field("_prefabDatas", &ObjectPool::_prefabDatas);
}

}  // namespace SimplePool
