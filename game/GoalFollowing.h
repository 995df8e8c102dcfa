#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace Game {

// A target that editor-bound events of a level switch on and off.
class GoalFollowing : public engine::Component {
  ENGINE_TYPE(GoalFollowing);

  engine::Transform* Transform() const { return _transform.Get(); }
  void SetActive(bool value) {
    if (engine::GameObject* target = _gameObject.Get()) target->SetActive(value);
  }

 private:
  engine::Ref<engine::Transform> _transform;
  engine::Ref<engine::GameObject> _gameObject;
};
ENGINE_REGISTER(GoalFollowing)

}  // namespace Game
