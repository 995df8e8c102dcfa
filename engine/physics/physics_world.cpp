/*
 * Passes each physics call of a scene on to the one detail::WorldImpl it owns, which keeps Bullet
 * and the bookkeeping out of the public header. Settings, queries and the fixed step all reach
 * that same object, so a value stored by a setter is what later calls work with. The Ray overloads
 * split the ray and take the same path as those with a separate origin and direction.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/detail/world_impl.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<detail::WorldImpl>(scene)) {}

// Defaulted here because the unique_ptr needs the complete WorldImpl to delete it, and the header
// only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->gravity();
}
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  impl_->SetGravity(gravity);
}
bool PhysicsWorld::queriesHitTriggers() const {
  return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
  impl_->queriesHitTriggers = hit;
}

// The implementation stores which layers do touch, so the flag is turned round on the way in and
// again in GetIgnoreLayerCollision: ignore = true stores false, and ignore = false makes the pair
// collide again.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  impl_->SetLayersCollide(layerA, layerB, !ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !impl_->LayersCollide(layerA, layerB);
}
uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return impl_->LayerMask(layer);
}
void PhysicsWorld::ResetLayerCollisionMatrix() {
  impl_->ResetLayerMatrix();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask, triggers);
}
std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  return impl_->Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance,
                                                 uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
  return impl_->RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}
// Fills a new vector on each call; the overload below lets the caller reuse one and its memory.
std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  std::vector<Collider*> results;
  impl_->OverlapSphere(center, radius, results, layerMask, triggers);
  return results;
}
int PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask, QueryTriggerInteraction triggers) {
  return impl_->OverlapSphere(center, radius, results, layerMask, triggers);
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncTransforms();
}
std::vector<DebugShape> PhysicsWorld::DebugShapes() {
  return impl_->DebugShapes();
}
int64_t PhysicsWorld::stepCount() const {
  return impl_->stepCount();
}
PhysicsWorld::BulletCounts PhysicsWorld::bulletCounts() {
  // Pending changes are built before counting, or the numbers would describe the world before
  // them. The values then fill BulletCounts in its order: objects, constraints.
  impl_->Flush();
  return {impl_->bulletObjectCount(), impl_->bulletConstraintCount()};
}

void PhysicsWorld::OnFixedStep(float step) {
  impl_->Step(step);
}

}  // namespace engine
