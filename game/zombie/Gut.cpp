/*
 * Switches a chain of bodies between held and loose: Awake makes them kinematic with colliders
 * off, and ActivatePhysics reverses both.
 */
#include "game/zombie/Gut.h"

namespace Game::Zombie {

void Gut::Awake() {
  for (const auto& body : _rbBones)
    if (body) body->SetIsKinematic(true);
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(false);
}

void Gut::ActivatePhysics() {
  for (const auto& body : _rbBones)
    if (body) body->SetIsKinematic(false);
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(true);
}

// Call ActivatePhysics first, since kinematic bodies do not respond to forces. A velocity change
// ignores mass, so every bone gains the same speed.
void Gut::AddForce(glm::vec3 direction, float force) {
  for (const auto& body : _rbBones)
    if (body) body->AddForce(direction * force, engine::ForceMode::VelocityChange);
}

}  // namespace Game::Zombie

namespace Game::Zombie {

void Gut::Reflect(::engine::TypeBuilder<Gut>& type) {
  type.Field("_rbBones", &Gut::_rbBones).Field("_colliders", &Gut::_colliders);
}

}  // namespace Game::Zombie
