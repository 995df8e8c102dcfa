#include "engine/anim/animation_event_sender.h"

#include <vector>

#include "engine/core/bound_event.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

OperationArg ArgumentFor(const OperationInfo& operation, const AnimationEvent& event) {
  switch (operation.argIndex) {
    case 1:
      return event.intArg;
    case 2:
      return event.floatArg;
    case 3:
      return event.intArg != 0;
    case 4:
      return event.stringArg;
    default:
      return std::monostate{};
  }
}

}  // namespace

bool SendAnimationEvent(GameObject& target, const AnimationEvent& authored) {
  // A receiver may change the clip that holds the event.
  const AnimationEvent event = authored;
  // A receiver may add or remove components; walk the ones present when the event fired.
  std::vector<Ref<Component>> receivers;
  for (const auto& component : target.components())
    receivers.emplace_back(component.get());
  bool received = false;
  for (const Ref<Component>& receiver : receivers) {
    Component* component = receiver.Get();
    if (!component) continue;
    const OperationInfo* operation = component->type().FindOperation(event.operation);
    if (!operation) continue;
    received = true;
    InvokeOperation(*component, event.operation, ArgumentFor(*operation, event));
  }
  return received;
}

}  // namespace engine
