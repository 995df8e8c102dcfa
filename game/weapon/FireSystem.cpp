/*
 * Stamps a decal on the surface under the mouse pointer when the button goes down. Start sizes a
 * ring of references; Update casts a ray from the main camera, spawns a copy of the chosen prefab
 * and stores it in the slot at tmpCount. The decal becomes a child of the node that was hit, so it
 * moves with it.
 */
#include "game/weapon/FireSystem.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"

namespace Game::Weapon {

void FireSystem::Start() {
  // A negative maximum counts as zero. Update returns early on an empty ring, which also keeps its
  // modulo from dividing by zero.
  projectorsArray.assign(static_cast<size_t>(std::max(maxProjectors, 0)), {});
}

void FireSystem::Update() {
  engine::Camera* camera = engine::Camera::Main(scene());
  if (!camera || projectorsArray.empty()) return;
  const auto& input = scene().GetSystem<engine::Input>();
  const std::optional<engine::RaycastHit> hit = scene().GetSystem<engine::PhysicsWorld>().Raycast(
      camera->ScreenPointToRay(input.mousePosition()));
  if (!hit || !input.GetMouseButtonDown()) return;

  // Turns the prefab's -Z axis onto the surface normal, so its +Z axis points into the surface.
  const glm::quat rotation = engine::FromToRotation(glm::vec3(0, 0, -1), hit->normal);
  engine::Transform& hitNode = hit->collider ? hit->collider->transform() : *hit->transform;
  if (hitNode.gameObject().layer() == kWallLayer) projector = projectorWall;
  if (!projector) return;

  engine::GameObject& decal =
      scene().Instantiate(*projector, hit->point + kLift * hit->normal, rotation);
  engine::Ref<engine::GameObject>& slot = projectorsArray[static_cast<size_t>(tmpCount)];
  if (engine::GameObject* oldest = slot.Get()) scene().Destroy(*oldest);
  slot = engine::Ref<engine::GameObject>(&decal);
  decal.transform().SetParent(&hitNode, true);
  const glm::vec3 euler = decal.transform().eulerAngles();
  decal.transform().SetRotation(engine::FromEulerDegrees(
      glm::vec3(euler.x, euler.y, static_cast<float>(random().Range(0, 360)))));
  // With 50 slots the index runs from 0 to 49 and then returns to 0, where the oldest decal sits.
  tmpCount = (tmpCount + 1) % static_cast<int32_t>(projectorsArray.size());
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void FireSystem::Reflect(::engine::TypeBuilder<FireSystem>& type) {
  type.Field("projectorWall", &FireSystem::projectorWall)
      .Field("projectorEnemy", &FireSystem::projectorEnemy)
      .Field("maxProjectors", &FireSystem::maxProjectors)
      .Field("projector", &FireSystem::projector);
}

}  // namespace Game::Weapon
