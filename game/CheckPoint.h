#pragma once

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/routine/routine.h"

namespace Game {

class Player;
class PointView;

// A trigger volume on the level's path. When the player's body enters it the checkpoint fires
// once (its trigger is destroyed) and the player reacts to its kind.
class CheckPoint : public engine::Component {
  ENGINE_TYPE(CheckPoint);

  virtual BaseCore::CheckPointType Type() const = 0;
  virtual glm::vec3 SizeCollider() const { return _sizeCollider; }
  virtual void SetSizeCollider(glm::vec3 size) { _sizeCollider = size; }

  // The player's body entered the trigger; every kind adds its own reaction.
  virtual void Achieved(Player& player);
  // Opens the tutorial screen.
  virtual void Tutorial();

  PointView* PointDirection() const { return _pointDirection.Get(); }

  engine::BoundEvent OnAchieved;

 protected:
  // Finds the view point and builds the trigger on the "ChekPoint" layer.
  void Awake() override;

  engine::Ref<engine::BoxCollider> _collider;

 private:
  engine::Routine DelayedAchieved();

  bool _needShowTutorial = false;
  float _delayStartEventOnAchieved = 0.0f;
  glm::vec3 _sizeCollider{0.2f, 0.2f, 0.2f};
  engine::Ref<PointView> _pointDirection;
};
ENGINE_REGISTER(CheckPoint)

}  // namespace Game
