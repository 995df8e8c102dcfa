#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

// The live components a scene system drives each frame (animators, particle systems, audio
// sources, cameras), in the order they were enabled. Components add themselves in OnEnable and
// leave in OnDisable, which the scene always runs before freeing one, so the raw pointers
// never dangle. A component may join or leave while the list is being walked (an animation
// event that spawns an effect, a sound that disables its object): one that joins is reached in
// the same walk, one that leaves is skipped from then on.
template <class T>
class ComponentList {
 public:
  void Add(T& component) {
    if (std::find(items_.begin(), items_.end(), &component) == items_.end())
      items_.push_back(&component);
  }
  void Remove(T& component) {
    auto it = std::find(items_.begin(), items_.end(), &component);
    if (it == items_.end()) return;
    if (walking_ > 0)
      *it = nullptr;
    else
      items_.erase(it);
  }

  template <class Fn>
  void ForEach(Fn&& fn) {
    ++walking_;
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* component = items_[i]) fn(*component);
    if (--walking_ == 0)
      items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
  }

  // The first member, in order, that `predicate` accepts; null when none does.
  template <class Predicate>
  T* FindIf(Predicate&& predicate) const {
    for (T* component : items_)
      if (component && predicate(*component)) return component;
    return nullptr;
  }

  // The members in order.
  std::vector<T*> Snapshot() const {
    std::vector<T*> members;
    for (T* component : items_)
      if (component) members.push_back(component);
    return members;
  }

 private:
  std::vector<T*> items_;
  int walking_ = 0;
};

}  // namespace engine
