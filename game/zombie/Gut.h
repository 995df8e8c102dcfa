#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Game::Zombie {

// A dangling gut chain: held still inside the body until the zombie dies, then dropping out to
// hang from it.
//
// Each link's joint ties it to the link before it, and the first to the body the chain lies in
// (the nearest rigid body above this object). While the zombie lives the links ride along
// kinematic and their joints stay unconnected: a kinematic link jointed to the living body would
// pin that body in place every step, and the zombie would sit down and be dragged behind its
// walk. At death the links turn dynamic and the joints connect where the links are.
class Gut : public engine::Component {
  ENGINE_TYPE(Gut);

  void ActivatePhysics();
  // A velocity change of direction * force on every body of the chain.
  void AddForce(glm::vec3 direction, float force);

 protected:
  void Awake() override;

 private:
  // A chain that would not hang together, or from the body, is an authoring mistake.
  void CheckChain(engine::LoadContext& context) const;
  void SetJointsEnabled(bool enabled);

  std::vector<engine::Ref<engine::Rigidbody>> _rbBones;
  std::vector<engine::Ref<engine::Collider>> _colliders;
};
ENGINE_REGISTER(Gut)

}  // namespace Game::Zombie
