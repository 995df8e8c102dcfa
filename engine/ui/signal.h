#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A run-time listener list with arguments, for widgets (a slider's value, a toggle's state) and
// platform services (ad callbacks). Invoke calls the listeners in the order they were added; a
// listener added or removed during Invoke takes effect from the next Invoke, as with BoundEvent.
template <class... Args>
class Signal {
 public:
  using ListenerId = int;

  ListenerId AddListener(std::function<void(Args...)> listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& listener) { return listener.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
      listener.call(args...);
  }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(Args...)> call;
  };
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
