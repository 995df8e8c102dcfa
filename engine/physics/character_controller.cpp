#include "engine/physics/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/detail/world_impl.h"
#include "engine/physics/physics_world.h"

namespace engine {

int CharacterController::Move(glm::vec3 motion) {
  return scene().GetSystem<PhysicsWorld>().impl().MoveController(*this, motion);
}

}  // namespace engine
