#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a scene owns (objects, their transforms and components) and of data assets.
// Each object carries a life token; `Ref` watches it, so a reference reads as empty once its
// target has been freed. Destroying marks an object and frees it at the end of the frame, so a
// reference stays usable for the rest of the frame in which the object was destroyed.
class Object {
 public:
  Object() : life_(std::make_shared<char>(0)) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<void>& LifeToken() const { return life_; }

 protected:
  // Parts of an object (its transform) share the object's life.
  explicit Object(std::shared_ptr<void> sharedLife) : life_(std::move(sharedLife)) {}

 private:
  std::shared_ptr<void> life_;
};

// A weak reference to an object, component or asset. It never keeps its target alive and never
// dangles: once the target is freed, `Get()` returns null. Dereferencing an empty reference is a
// programming error; callers test it first.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = target->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target && "dereferencing an empty Ref");
    return target;
  }
  T& operator*() const { return *operator->(); }

  // The same target seen as a derived type, empty when it is not one.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace engine
