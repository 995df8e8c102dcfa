#pragma once

#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game::Zombie {

// Relays the events placed in the zombie's clips to what the template binds: the attack
// clip's blow calls AttackEvent.
class EventAnimation : public engine::Component {
  ENGINE_TYPE(EventAnimation);

  engine::BoundEvent OnPlayEvent;
  engine::BoundEvent OnAttackEvent;

  void PlayEvent() { OnPlayEvent.Invoke(); }
  void AttackEvent() { OnAttackEvent.Invoke(); }
};
ENGINE_REGISTER(EventAnimation)

}  // namespace Game::Zombie
