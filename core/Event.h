#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace BaseCore {

// One slot of the event bus: an ordered list of handlers, each bound to the listener object
// that subscribed it, so one listener's unsubscribe never touches another's handler.
//
// Subscribing and unsubscribing build a new list and swap it in; a raise keeps the list it
// started with. A handler that subscribes or unsubscribes during a raise therefore takes effect
// from the next raise, and a raise never walks a list that is changing under it.
template <class... Args>
class Event {
 public:
  // A member function of the listener (or of one of its bases). The same pair may be
  // subscribed more than once and is then called once per subscription.
  template <class Listener, class Owner>
  requires std::is_base_of_v<Owner, Listener>
  void Subscribe(Listener* listener, void (Owner::*method)(Args...)) {
    Add(std::make_shared<MethodHandler<Owner>>(listener, method));
  }
  // Removes the last subscription of this listener with this method; nothing if there is none.
  template <class Listener, class Owner>
  requires std::is_base_of_v<Owner, Listener>
  void Unsubscribe(Listener* listener, void (Owner::*method)(Args...)) {
    RemoveLast(MethodHandler<Owner>(listener, method));
  }

  // Any callable, bound to the listener that owns it (usually a lambda capturing `this`).
  void Subscribe(const void* listener, std::function<void(Args...)> function) {
    Add(std::make_shared<FunctionHandler>(listener, std::move(function)));
  }
  // Removes the last callable bound to this listener; its member-function subscriptions stay.
  void Unsubscribe(const void* listener) { RemoveLast(FunctionHandler(listener, {})); }

  // Calls every handler in subscription order; with no handler it does nothing.
  void operator()(Args... args) const {
    const std::shared_ptr<const List> handlers = handlers_;
    if (!handlers) return;
    for (const auto& handler : *handlers)
      handler->Call(args...);
  }

  // Back to no handler at all.
  void Reset() { handlers_.reset(); }

 private:
  class Handler {
   public:
    explicit Handler(const void* listener) : listener_(listener) {}
    virtual ~Handler() = default;
    virtual void Call(Args... args) const = 0;
    virtual bool Matches(const Handler& other) const = 0;
    const void* listener() const { return listener_; }

   private:
    const void* listener_;
  };

  template <class Owner>
  class MethodHandler final : public Handler {
   public:
    MethodHandler(Owner* object, void (Owner::*method)(Args...))
        : Handler(object), object_(object), method_(method) {}
    void Call(Args... args) const override { (object_->*method_)(args...); }
    bool Matches(const Handler& other) const override {
      const auto* same = dynamic_cast<const MethodHandler*>(&other);
      return same && same->object_ == object_ && same->method_ == method_;
    }

   private:
    Owner* object_;
    void (Owner::*method_)(Args...);
  };

  class FunctionHandler final : public Handler {
   public:
    FunctionHandler(const void* listener, std::function<void(Args...)> function)
        : Handler(listener), function_(std::move(function)) {}
    void Call(Args... args) const override { function_(args...); }
    bool Matches(const Handler& other) const override {
      return dynamic_cast<const FunctionHandler*>(&other) && other.listener() == this->listener();
    }

   private:
    std::function<void(Args...)> function_;
  };

  using List = std::vector<std::shared_ptr<const Handler>>;

  void Add(std::shared_ptr<const Handler> handler) {
    auto next = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    next->push_back(std::move(handler));
    handlers_ = std::move(next);
  }

  void RemoveLast(const Handler& probe) {
    if (!handlers_) return;
    for (size_t i = handlers_->size(); i-- > 0;) {
      if (!(*handlers_)[i]->Matches(probe)) continue;
      auto next = std::make_shared<List>(*handlers_);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      if (next->empty())
        handlers_.reset();
      else
        handlers_ = std::move(next);
      return;
    }
  }

  std::shared_ptr<const List> handlers_;
};

}  // namespace BaseCore
