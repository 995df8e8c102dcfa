/*
 * Keeps idle copies per template and remembers which template each copy came from, so a copy can
 * be returned without naming its pool. Waking fills the queues with inactive copies; the static
 * calls then work on the one global instance. Copies made by the pool pass through CreateTracked,
 * and that record decides whether a returned object is queued or destroyed.
 */
#include "pool/QorPool.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace SimplePool {

void QorPool::Awake() {
  // Claims the global instance. Without this call Instance() would stay empty and the static
  // operations would fall back to plain creation and destruction.
  QorSingleton::Awake();
  for (const PrefabData& data : prefabDatas) {
    if (!data.prefab) {
      engine::LogError("QorPool '" + gameObject().name() + "': a prefabDatas entry has no prefab");
      continue;
    }
    const engine::GameObject& prefab = *data.prefab;
    // One call both opens the empty queue and tells whether the template was already there, so a
    // repeated entry adds no copies.
    if (!_pools.try_emplace(&prefab).second) {
      engine::LogError("QorPool '" + gameObject().name() + "': prefab '" + prefab.name() +
                       "' is listed twice in prefabDatas; the first entry is used");
      continue;
    }
    for (int i = 0; i < data.initPoolSize; ++i) {
      engine::GameObject& copy = CreateTracked(prefab, &transform());
      _pools[&prefab].push_back(copy);
      copy.SetActive(false);
    }
  }
  prefabDatas.clear();
}

engine::GameObject& QorPool::CreateTracked(const engine::GameObject& prefab,
                                           engine::Transform* parent) {
  engine::GameObject& copy = scene().Instantiate(prefab, parent);
  _objectToPoolDict[&copy] = Tracked{copy, &prefab};
  return copy;
}

engine::GameObject& QorPool::GetObject(engine::Scene& scene, const engine::GameObject& prefab) {
  QorPool* pool = Instance();
  if (!pool) return scene.Instantiate(prefab);
  // Indexing opens an empty queue for a template missing from prefabDatas, so such a template is
  // pooled as well.
  auto& idle = pool->_pools[&prefab];
  while (!idle.empty()) {
    engine::Ref<engine::GameObject> copy = idle.front();
    idle.pop_front();
    // A copy destroyed by someone else while it sat in the pool is simply forgotten.
    if (copy) return *copy;
  }
  return pool->CreateTracked(prefab, nullptr);
}

void QorPool::ReturnObject(engine::GameObject& object) {
  if (QorPool* pool = Instance()) {
    auto it = pool->_objectToPoolDict.find(&object);
    if (it != pool->_objectToPoolDict.end()) {
      // The key is only an address, which a new object may occupy after the tracked copy is gone.
      // The stored reference then no longer matches, so the stale record is erased and the object
      // is destroyed like an untracked one.
      if (it->second.instance == &object) {
        pool->_pools[it->second.prefab].push_back(object);
        object.transform().SetParent(&pool->transform());
        object.SetActive(false);
        return;
      }
      pool->_objectToPoolDict.erase(it);
    }
  }
  object.scene().Destroy(object);
}

}  // namespace SimplePool

namespace SimplePool {

void QorPoolPrefabData::Reflect(::engine::TypeBuilder<QorPoolPrefabData>& type) {
  type.Field("prefab", &QorPoolPrefabData::prefab)
      .Field("initPoolSize", &QorPoolPrefabData::initPoolSize);
}

}  // namespace SimplePool

namespace SimplePool {

void QorPool::Reflect(::engine::TypeBuilder<QorPool>& type) {
  type.Field("prefabDatas", &QorPool::prefabDatas);
}

}  // namespace SimplePool
