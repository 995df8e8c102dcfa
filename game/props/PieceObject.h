#pragma once

#include <vector>

#include "engine/physics/collider.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A loose piece that hops when hit. One marked to be deleted falls through the ground a
// while after it first shows up, and then stops where it is.
class PieceObject : public ObjectGettingDamage {
  ENGINE_TYPE(PieceObject);

  static constexpr float kSinkSeconds = 0.7f;

  // A push along the hit's ground direction and a random lift of 0.1 to 0.4 of the push.
  void TakeDamage(float damage, glm::vec3 direction) override;

 protected:
  void OnEnable() override;

 private:
  engine::Routine DeleteLater();

  bool _deleteAfterDamage = false;
  float _delayDelete = 2.5f;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  bool _cleanupStarted = false;
};
ENGINE_REGISTER(PieceObject)

}  // namespace Game
