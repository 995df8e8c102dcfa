#include "game/weapon/Bullet.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace Game::Weapon {

void Bullet::Start() {
  scene().Destroy(gameObject(), kLifetimeSeconds);
}

void Bullet::SetVector(glm::vec3 target) {
  _vec = target - transform().position();
  if (engine::Rigidbody* body = _rigidbody.Get())
    body->AddForce(_vec * _speed, engine::ForceMode::Impulse);
}

}  // namespace Game::Weapon
