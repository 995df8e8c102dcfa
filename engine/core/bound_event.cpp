/*
 * Runs an event's authored calls, then its code listeners, and loads the authored ones from JSON.
 * Loading checks the component type, the operation and any argument given against the type
 * registry, so mistakes show up at load, while targets are left to be resolved later. Invoking
 * looks the operation up again by name on the target's own type. Cloning redirects the calls to
 * the cloned objects.
 */
#include "engine/core/bound_event.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

BoundEvent::ListenerId BoundEvent::AddListener(std::function<void()> listener) {
  // Ids only count up and are not reused, so removing with an old id cannot hit a newer listener.
  listeners_.push_back({nextId_, std::move(listener)});
  return nextId_++;
}

void BoundEvent::RemoveListener(ListenerId id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->id == id) {
      listeners_.erase(it);
      return;
    }
  }
}

void BoundEvent::Invoke() {
  // Both lists are copied because a call may change them. A listener removed during the run is
  // still called this time, and one added waits for the next.
  const std::vector<AuthoredCall> authored = authored_;
  const std::vector<Listener> listeners = listeners_;
  for (const AuthoredCall& call : authored)
    if (Object* target = call.target.Get()) InvokeOperation(*target, call.operation, call.arg);
  for (const Listener& listener : listeners)
    listener.call();
}

bool InvokeOperation(Object& target, std::string_view operation, const OperationArg& arg) {
  auto* component = dynamic_cast<Component*>(&target);
  // A target that is not a component gives false without a log entry; an unknown operation is
  // logged too.
  if (!component) return false;
  const OperationInfo* found = component->type().FindOperation(operation);
  if (!found) {
    LogError("no operation \"" + std::string(operation) + "\" on " + component->type().name);
    return false;
  }
  found->invoke(target, arg);
  return true;
}

namespace {

// The index selects the JSON kind accepted: 2 takes both 3 and 3.5, while 1 refuses 3.5. Any other
// index means that an argument was given where none belongs.
OperationArg LoadArg(const nlohmann::json& j, size_t argIndex, LoadContext& context) {
  switch (argIndex) {
    case 1:
      if (!j.is_number_integer()) context.Fail("this operation takes a whole number");
      return j.get<int>();
    case 2:
      if (!j.is_number()) context.Fail("this operation takes a number");
      return j.get<float>();
    case 3:
      if (!j.is_boolean()) context.Fail("this operation takes true or false");
      return j.get<bool>();
    case 4:
      if (!j.is_string()) context.Fail("this operation takes a string");
      return j.get<std::string>();
    default:
      break;
  }
  context.Fail("this operation takes no argument");
}

}  // namespace

void Codec<BoundEvent>::Load(const nlohmann::json& j, BoundEvent& value, LoadContext& context) {
  // A stored record writes events as null: no authored calls.
  if (j.is_null()) {
    // Only the authored calls go; listeners added by code stay.
    value.authoredCalls().clear();
    return;
  }
  if (!j.is_array()) context.Fail("expected a list of calls, found " + JsonKindName(j));
  auto& calls = value.authoredCalls();
  // Sized up front, which also drops earlier calls, so that each entry can be filled by its index,
  // now or when its target is resolved.
  calls.assign(j.size(), {});
  for (size_t i = 0; i < j.size(); ++i) {
    LoadContext::Scope callScope(context, i);
    const nlohmann::json& call = j[i];
    if (!call.is_object())
      context.Fail("expected a call {\"target\", \"component\", \"operation\"}");
    // Unknown members are refused so that a slip such as "args" is not silently ignored.
    for (const auto& [member, memberValue] : call.items()) {
      if (member != "target" && member != "component" && member != "operation" && member != "arg") {
        LoadContext::Scope scope(context, member);
        context.Fail("unknown member \"" + member + "\" of a call");
      }
    }
    for (const char* required : {"target", "component", "operation"}) {
      // Presence is tested first, since indexing a const JSON object with a missing key is
      // undefined.
      if (!call.contains(required) || !call[required].is_string()) {
        LoadContext::Scope scope(context, required);
        context.Fail(std::string("a call needs \"") + required + "\" as a string");
      }
    }
    const std::string typeName = call["component"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->kind != TypeKind::Component) {
      LoadContext::Scope scope(context, "component");
      context.Fail("unknown component type \"" + typeName + "\"");
    }
    const std::string operationName = call["operation"].get<std::string>();
    const OperationInfo* operation = type->FindOperation(operationName);
    if (!operation) {
      LoadContext::Scope scope(context, "operation");
      context.Fail("no operation \"" + operationName + "\" on " + typeName);
    }
    calls[i].operation = operationName;
    if (call.contains("arg")) {
      LoadContext::Scope scope(context, "arg");
      calls[i].arg = LoadArg(call["arg"], operation->argIndex, context);
    }
    LoadContext::Scope scope(context, "target");
    // The callback keeps a reference to this event's list, so the event must stay where it is, and
    // the list must keep its entries, until the targets are resolved.
    context.ResolveLater(call["target"].get<std::string>(), type,
                         [&calls, i](Object* found) { calls[i].target = Ref<Object>(found); });
  }
}

// A target with a counterpart in the map is replaced by it; one outside the cloned objects stays
// shared with the original. Code listeners are not copied.
void Codec<BoundEvent>::Copy(const BoundEvent& original, BoundEvent& copy, const CloneMap& map) {
  auto& calls = copy.authoredCalls();
  calls = original.authoredCalls();
  for (auto& call : calls)
    if (Object* mapped = map.Find(call.target.Get())) call.target = Ref<Object>(mapped);
}

}  // namespace engine
