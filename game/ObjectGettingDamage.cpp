/*
 * Handles the push and the collision response shared by props. A contact with a limb first goes to
 * the virtual TakeDamage, so a derived prop can answer in its own way, and then may pass damage
 * back to the limb. Two flags switch these halves separately.
 */
#include "game/ObjectGettingDamage.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"

namespace Game {

namespace {

constexpr float kDamageFromALimb = 1.0f;
constexpr int kPartsTornFromADeadZombie = 5;

}  // namespace

// The damage amount is ignored here; with _forcePush at 2, a direction of (0, 1, 0) asks for a
// velocity change of 2 upwards.
void ObjectGettingDamage::TakeDamage(float /*damage*/, glm::vec3 direction) {
  if (_rigidbody) _rigidbody->AddForce(direction * _forcePush, engine::ForceMode::VelocityChange);
}

engine::Rigidbody* ObjectGettingDamage::OwnBody() const {
  if (engine::Rigidbody* body = _rigidbody.Get()) return body;
  return GetComponent<engine::Rigidbody>();
}

void ObjectGettingDamage::RemoveOwnBody() {
  // Looks on this object only, so a body linked through _rigidbody from another object stays.
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) scene().Destroy(*body);
}

void ObjectGettingDamage::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider) return;
  Zombie::Limb* limb = collision.collider->gameObject().GetComponent<Zombie::Limb>();
  if (!limb) return;
  // Kept: the prop's own reaction may destroy what it hit.
  const engine::Ref<Zombie::Limb> hit = limb;
  if (_isTakingDamageFromZombies) TakeDamage(kDamageFromALimb, glm::vec3(0.0f, 1.0f, 0.0f));
  Zombie::Limb* still = hit.Get();
  if (!still || !_isDealsDamageToZombies) return;
  // A limb without an owner is left alone, like one whose owner lives.
  const Zombie::Enemy* owner = still->Owner();
  if (owner && !owner->IsAlive()) still->TakeDamageFromAnObject(kPartsTornFromADeadZombie);
}

}  // namespace Game

namespace Game {

void ObjectGettingDamage::Reflect(::engine::TypeBuilder<ObjectGettingDamage>& type) {
  type.Field("Type", &ObjectGettingDamage::Type)
      .Field("_forcePush", &ObjectGettingDamage::_forcePush)
      .Field("_rigidbody", &ObjectGettingDamage::_rigidbody)
      .Field("_isTakingDamageFromZombies", &ObjectGettingDamage::_isTakingDamageFromZombies)
      .Field("_isDealsDamageToZombies", &ObjectGettingDamage::_isDealsDamageToZombies);
}

}  // namespace Game
