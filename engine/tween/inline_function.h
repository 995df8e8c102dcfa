/*
 * Wraps a callable of any suitable type behind two plain function pointers. Store places the
 * callable in the buffer or on the heap and picks the matching pair: invoke_ calls it, manage_
 * moves or destroys it. Later operations go through that pair and need not know the type. Both
 * pointers are set together or null together, and null means empty.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, size_t Capacity = 48>
class InlineFunction;

// A move-only callable that keeps callables of up to `Capacity` bytes (a lambda capturing a few
// pointers, values or a handle) inside itself, so storing a tween's callbacks and accessors does
// not touch the heap. Bigger callables still work; they are kept on the heap.
template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  // The first condition keeps this template from competing with the move constructor.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, InlineFunction> &&
           std::is_invocable_r_v<R, std::decay_t<F>&, Args...>) InlineFunction(F&& callable) {
    Store(std::forward<F>(callable));
  }
  // Can be noexcept because callables in the buffer must move without throwing and those on the
  // heap only hand over a pointer.
  InlineFunction(InlineFunction&& other) noexcept { TakeFrom(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return invoke_ != nullptr; }
  // Must not be called while empty, since invoke_ is null then; test with operator bool first.
  R operator()(Args... args) { return invoke_(storage_, std::forward<Args>(args)...); }

  void Reset() {
    if (manage_) manage_(Operation::Destroy, storage_, nullptr);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

 private:
  // Move also ends the life of the source, so a moved-from object has nothing left to destroy.
  enum class Operation { Move, Destroy };
  using Invoke = R (*)(void*, Args&&...);
  using Manage = void (*)(Operation, void* self, void* destination);

  template <class F>
  void Store(F&& callable) {
    using Fn = std::decay_t<F>;
    // A null function pointer leaves the object empty, so operator bool reports false.
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn>) {
      if (!callable) return;
    }
    // With 8-byte pointers and the default capacity, a lambda capturing six pointers (48 bytes)
    // fits; seven go to the heap.
    if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(std::max_align_t) &&
                  std::is_nothrow_move_constructible_v<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(callable));
      invoke_ = [](void* self, Args&&... args) -> R {
        return std::invoke(*static_cast<Fn*>(self), std::forward<Args>(args)...);
      };
      manage_ = [](Operation operation, void* self, void* destination) {
        Fn* fn = static_cast<Fn*>(self);
        if (operation == Operation::Move) ::new (destination) Fn(std::move(*fn));
        fn->~Fn();
      };
    } else {
      ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(callable)));
      invoke_ = [](void* self, Args&&... args) -> R {
        return std::invoke(**static_cast<Fn**>(self), std::forward<Args>(args)...);
      };
      // The buffer holds just the owning pointer here: Move copies it across, and Destroy alone
      // deletes the callable.
      manage_ = [](Operation operation, void* self, void* destination) {
        Fn* fn = *static_cast<Fn**>(self);
        if (operation == Operation::Move) {
          ::new (destination) Fn*(fn);
        } else {
          delete fn;
        }
      };
    }
  }

  // Expects this object to be empty, as it overwrites the buffer without destroying anything;
  // assignment calls Reset first.
  void TakeFrom(InlineFunction& other) {
    if (!other.invoke_) return;
    other.manage_(Operation::Move, other.storage_, storage_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[Capacity];
  Invoke invoke_ = nullptr;
  Manage manage_ = nullptr;
};

}  // namespace engine
