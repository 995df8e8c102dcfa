/*
 * Sends a tracer along its shot: Start schedules the object's own destruction, and SetVector aims
 * the object and launches its body with one impulse.
 */
#include "game/weapon/Bullet.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace Game::Weapon {

void Bullet::Start() {
  scene().Destroy(gameObject(), kLifetimeSeconds);
}

void Bullet::SetVector(glm::vec3 target) {
  _vec = target - transform().position();
  // The streak lies along the tracer's forward axis.
  const glm::quat heading = engine::LookRotation(_vec);
  transform().SetRotation(heading);
  if (engine::Rigidbody* body = _rigidbody.Get()) {
    // The body gets the same rotation as the transform, so the two agree before the impulse.
    body->SetRotation(heading);
    body->AddForce(_vec * _speed, engine::ForceMode::Impulse);
  }
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void Bullet::Reflect(::engine::TypeBuilder<Bullet>& type) {
  type.Field("_speed", &Bullet::_speed).Field("_rigidbody", &Bullet::_rigidbody);
}

}  // namespace Game::Weapon
