#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/result.h"
#include "engine/core/scene.h"

namespace SimplePool {

// A pool of copies of one component template. An element is free while its object is inactive
// in the scene: handing one out activates it, and deactivating it gives it back. The pool keeps
// every copy it ever made. T is a registered component; its kTypeName names it in errors.
template <class T>
requires std::is_base_of_v<engine::Component, T>
class PoolMono {
 public:
  // `count` inactive copies of `prefab` in `scene`, under `container` when one is given.
  PoolMono(engine::Scene& scene, const T& prefab, int count, engine::Transform* container = nullptr)
      : scene_(scene), prefab_(prefab), container_(container) {
    for (int i = 0; i < count; ++i)
      CreateObject(false);
  }

  const T& prefab() const { return prefab_; }
  engine::Transform* container() const { return container_.Get(); }

  // The first free element in creation order, activated; null and false when none is free.
  bool HasFreeElement(T*& element) {
    for (const engine::Ref<T>& candidate : _pool) {
      if (!candidate || candidate->gameObject().activeInHierarchy()) continue;
      element = candidate.Get();
      element->gameObject().SetActive(true);
      return true;
    }
    element = nullptr;
    return false;
  }

  // A free element; with none free, a new active one when autoExpand is set, else the error
  // "There is no free elements in pool of type <T>".
  engine::Result<T*> GetFreeElement() {
    T* element = nullptr;
    if (HasFreeElement(element)) return element;
    if (autoExpand) return &CreateObject(true);
    return engine::Result<T*>::Failure("There is no free elements in pool of type " +
                                       std::string(T::kTypeName));
  }

  bool autoExpand = false;

 private:
  T& CreateObject(bool isActiveByDefault) {
    T& created = scene_.Instantiate(prefab_, container_.Get());
    created.gameObject().SetActive(isActiveByDefault);
    _pool.emplace_back(created);
    return created;
  }

  engine::Scene& scene_;
  const T& prefab_;
  engine::Ref<engine::Transform> container_;
  std::vector<engine::Ref<T>> _pool;
};

}  // namespace SimplePool
