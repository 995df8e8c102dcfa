/*
 * Registers the two events and the operations that fire them, so that bindings can reach them by
 * name.
 */
#include "game/zombie/EventAnimation.h"

namespace Game::Zombie {

void EventAnimation::Reflect(::engine::TypeBuilder<EventAnimation>& type) {
  type.Field("OnPlayEvent", &EventAnimation::OnPlayEvent)
      .Field("OnAttackEvent", &EventAnimation::OnAttackEvent)
      .Operation("PlayEvent", &EventAnimation::PlayEvent)
      .Operation("AttackEvent", &EventAnimation::AttackEvent);
}

}  // namespace Game::Zombie
