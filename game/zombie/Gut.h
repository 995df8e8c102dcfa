#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

// A dangling gut chain: held still inside the body until the zombie dies.
class Gut : public engine::Component {
  ENGINE_TYPE(Gut);

  void ActivatePhysics();
  // A velocity change of direction * force on every body of the chain.
  void AddForce(glm::vec3 direction, float force);

 protected:
  void Awake() override;

 private:
  std::vector<engine::Ref<engine::Rigidbody>> _rbBones;
  std::vector<engine::Ref<engine::Collider>> _colliders;
};
ENGINE_REGISTER(Gut)

}  // namespace Game::Zombie
