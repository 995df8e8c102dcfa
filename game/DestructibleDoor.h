#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The door of a destructible-door checkpoint. So far it only remembers that it was kicked; its
// pieces and their burst come with the props.
class DestructibleDoor : public engine::Component {
  ENGINE_TYPE(DestructibleDoor) {}

  void TakeDamage() { _isBroken = true; }
  bool IsBroken() const { return _isBroken; }

 private:
  bool _isBroken = false;
};
ENGINE_REGISTER(DestructibleDoor)

}  // namespace Game
