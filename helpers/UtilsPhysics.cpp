/*
 * Brings a rigid body to rest in a given rotation and draws random points from the world bounds of
 * a box.
 */
#include "engine/math/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "helpers/Utils.h"

namespace EngineHelpers {

void Utils::ResetBody(engine::Rigidbody& body, glm::quat rotation) {
  body.SetVelocity(glm::vec3(0.0f));
  body.SetAngularVelocity(glm::vec3(0.0f));
  body.SetRotation(rotation);
  body.ResetCenterOfMass();
  body.ResetInertiaTensor();
}

glm::vec3 Utils::GetRandomPositionInRegion(const engine::BoxCollider& box, engine::Random& random) {
  const engine::Bounds bounds = box.bounds();
  const glm::vec3 min = bounds.min();
  const glm::vec3 max = bounds.max();
  // The draws take the generator in the fixed order x, y, z. Changing that order gives other
  // points for the same seed.
  const float x = random.Range(min.x, max.x);
  const float y = random.Range(min.y, max.y);
  const float z = random.Range(min.z, max.z);
  return {x, y, z};
}

}  // namespace EngineHelpers
