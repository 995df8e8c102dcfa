/*
 * Publishes both references and the SetActive switch to the type registry under fixed string
 * names.
 */
#include "game/GoalFollowing.h"

namespace Game {

void GoalFollowing::Reflect(::engine::TypeBuilder<GoalFollowing>& type) {
  type.Field("_transform", &GoalFollowing::_transform)
      .Field("_gameObject", &GoalFollowing::_gameObject)
      .Operation("SetActive", &GoalFollowing::SetActive);
}

}  // namespace Game
