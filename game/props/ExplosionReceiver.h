#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace Game {

// Sits on a collider that belongs to something else (a zombie's limb): a blast that reaches
// the collider is answered by the owner, once however many of its colliders are in reach.
class ExplosionReceiver : public engine::Component {
  ENGINE_TYPE(ExplosionReceiver);

  engine::GameObject* Owner() const { return _owner.Get(); }
  void SetOwner(engine::GameObject* owner) { _owner = owner; }

 private:
  engine::Ref<engine::GameObject> _owner;
};
ENGINE_REGISTER(ExplosionReceiver)

}  // namespace Game
