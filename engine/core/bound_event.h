#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/codec.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

// An event whose listeners are partly authored (a target object's component and an operation
// name, with an optional argument) and partly added at run time. Invoke calls the authored
// listeners in order, then the run-time ones; a listener added or removed during Invoke takes
// effect from the next Invoke.
class BoundEvent {
 public:
  struct AuthoredCall {
    Ref<Object> target;  // the component whose operation is called
    std::string operation;
    OperationArg arg;
  };
  using ListenerId = int;

  ListenerId AddListener(std::function<void()> listener);
  void RemoveListener(ListenerId id);
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke();

  std::vector<AuthoredCall>& authoredCalls() { return authored_; }
  const std::vector<AuthoredCall>& authoredCalls() const { return authored_; }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> call;
  };
  std::vector<AuthoredCall> authored_;
  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
};

// Calls a registered operation on `target` by name; false when the target is gone or has no
// such operation.
bool InvokeOperation(Object& target, std::string_view operation, const OperationArg& arg);

// Authored as a list of {"target": "<path>", "component": "<type>", "operation": "<name>",
// "arg": <number|bool|string>} entries; run-time listeners are not copied.
template <>
struct Codec<BoundEvent> {
  static void Load(const nlohmann::json& j, BoundEvent& value, LoadContext& context);
  static void Store(const BoundEvent&, nlohmann::json& j) { j = nullptr; }
  static void Copy(const BoundEvent& original, BoundEvent& copy, const CloneMap& map);
};

}  // namespace engine
