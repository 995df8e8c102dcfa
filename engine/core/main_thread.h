#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_system.h"

namespace engine {

class Component;
class Scene;

// Continuations of asynchronous waits, run on the main thread between frames (at the end of
// the frame, before destroyed objects are freed). A wait counts real time, so slow motion does
// not stretch it, and belongs to a component: once that component or its object is destroyed,
// or destruction of either has been asked for, the continuation is dropped and never runs.
// Continuations due in the same frame run in the order they were posted.
class MainThreadDispatcher : public SceneSystem {
 public:
  explicit MainThreadDispatcher(Scene& scene) : scene_(scene) {}

  // Runs `continuation` once `delay` of real time has passed, at the end of that frame.
  void Delay(Component& owner, std::chrono::milliseconds delay, std::function<void()> continuation);
  // The next end of frame.
  void Post(Component& owner, std::function<void()> continuation) {
    Delay(owner, std::chrono::milliseconds(0), std::move(continuation));
  }

  size_t pendingCount() const { return pending_.size(); }

  void OnEndOfFrame() override;

 private:
  struct Pending {
    Ref<Component> owner;
    double dueUnscaledTime;
    uint64_t order;
    std::function<void()> continuation;
  };

  Scene& scene_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine
