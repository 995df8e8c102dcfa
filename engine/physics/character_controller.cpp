/*
 * Hands movement over to the scene's physics world and describes the controller's tunable settings
 * to the type builder.
 */
#include "engine/physics/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

int CharacterController::Move(glm::vec3 motion) {
  // WorldImpl is a friend of this class, so it can reach the private fields through the reference
  // passed here.
  return scene().GetSystem<PhysicsWorld>().impl().MoveController(*this, motion);
}

}  // namespace engine

namespace engine {

// collisionFlags_ and velocity_ are left out because they hold results of the last Move, not
// settings.
void CharacterController::Reflect(::engine::TypeBuilder<CharacterController>& type) {
  type.Base<Collider>()
      .Field("center", &CharacterController::center_)
      .Field("radius", &CharacterController::radius_)
      .Field("height", &CharacterController::height_)
      .Field("slopeLimit", &CharacterController::slopeLimit_)
      .Field("stepOffset", &CharacterController::stepOffset_)
      .Field("skinWidth", &CharacterController::skinWidth_)
      .Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

}  // namespace engine
