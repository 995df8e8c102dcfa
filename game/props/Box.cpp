/*
 * Plays the break sound and then pushes the box's own body, for hits and explosions alike; a box
 * without a body only makes the sound.
 */
#include "game/props/Box.h"

#include "engine/math/random.h"
#include "game/props/BreakSound.h"

namespace Game {

namespace {
constexpr float kBoxLeastLift = 0.3f;
constexpr float kBoxMostLift = 0.8f;
}  // namespace

void Box::TakeDamage(float /*damage*/, glm::vec3 direction) {
  BreakSound::PlayOn(*this);
  engine::Rigidbody* body = OwnBody();
  if (!body) return;
  const float lift = random().Range(kBoxLeastLift, kBoxMostLift);
  const float push = _forcePush;
  // For a direction of (1, 0, 0) and a lift of 0.5, the velocity change is (push, half of push,
  // 0).
  body->AddForce(glm::vec3(direction.x * push, (direction.y + lift) * push, direction.z * push),
                 engine::ForceMode::VelocityChange);
}

void Box::TakeExplosion(glm::vec3 direction, float explosionForce, bool /*isDamaging*/) {
  BreakSound::PlayOn(*this);
  if (engine::Rigidbody* body = OwnBody())
    body->AddForce(direction * explosionForce, engine::ForceMode::VelocityChange);
}

}  // namespace Game

namespace Game {

void Box::Reflect(::engine::TypeBuilder<Box>& type) {
  type.Base<ObjectGettingDamage>();
}

}  // namespace Game
