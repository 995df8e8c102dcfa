#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game::Weapon {

// The visible tracer of one shot ray. It flies from the muzzle towards the ray's end and removes
// itself after a few seconds.
class Bullet : public engine::Component {
  ENGINE_TYPE(Bullet);

  static constexpr float kLifetimeSeconds = 3.0f;

  // Turns the tracer towards the target and gives it an impulse of (target - position) * speed:
  // a farther target gives a faster tracer, so every tracer reaches its target in about the
  // same time.
  void SetVector(glm::vec3 target);
  glm::vec3 Vector() const { return _vec; }

 protected:
  void Start() override;

 private:
  float _speed = 4.0f;
  engine::Ref<engine::Rigidbody> _rigidbody;
  glm::vec3 _vec{0.0f};
};
ENGINE_REGISTER(Bullet)

}  // namespace Game::Weapon
