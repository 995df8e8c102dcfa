#pragma once

// Timed routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Component::Appear() {
//     co_await engine::WaitSeconds(0.5f);        // game time, stretched by slow motion
//     co_await engine::WaitRealSeconds(0.2f);    // real time
//     co_await engine::NextFrame();
//     co_await engine::WaitUntil([this] { return ready_; });
//     co_await Other();                          // runs Other to its end first
//     co_await engine::EndOfFrame();
//   }
//   RoutineHandle handle = StartRoutine(Appear());
//
// A routine runs at once up to its first wait. Waits resume in the routine phase of a later
// frame (end-of-frame waits at the end of the current one). A routine whose object is
// deactivated or destroyed is dropped and never resumes; so is one that is stopped.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until, Child };

struct RoutineState {
  bool finished = false;
};

class Routine {
 public:
  struct promise_type {
    WaitKind wait = WaitKind::None;
    double waitUntilTime = 0.0;
    int64_t waitFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    std::weak_ptr<RoutineState> child;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine from another routine runs it under the same owner to its end.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle awaiting);
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle Release() {
    Handle handle = handle_;
    handle_ = nullptr;
    return handle;
  }
  Handle handle_;
};

// Refers to a started routine; stopping it drops the routine. Empty or finished handles are
// harmless to stop.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  void Stop();

  // Awaiting a handle waits until that routine has ended (or was stopped).
  bool await_ready() const noexcept { return !IsRunning(); }
  bool await_suspend(Routine::Handle awaiting);
  void await_resume() const noexcept {}

 private:
  friend class RoutineScheduler;
  friend class Routine;
  RoutineHandle(RoutineScheduler* scheduler, std::weak_ptr<RoutineState> state)
      : scheduler_(scheduler), state_(std::move(state)) {}
  RoutineScheduler* scheduler_ = nullptr;
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
template <WaitKind Kind>
struct SimpleWait {
  double seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle awaiting);
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::SimpleWait<WaitKind::NextFrame> NextFrame() {
  return {};
}
inline detail::SimpleWait<WaitKind::EndOfFrame> EndOfFrame() {
  return {};
}
inline detail::SimpleWait<WaitKind::GameSeconds> WaitSeconds(double seconds) {
  return {seconds};
}
inline detail::SimpleWait<WaitKind::RealSeconds> WaitRealSeconds(double seconds) {
  return {seconds};
}

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle awaiting);
  void await_resume() const noexcept {}
};

}  // namespace engine
