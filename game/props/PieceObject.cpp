/*
 * Makes a loose piece hop when hit, and clears away a marked piece by a timer that starts when it
 * is first enabled, with or without a hit. The clean-up does not destroy the object: it turns the
 * colliders off, lets the piece sink and then freezes it.
 */
#include "game/props/PieceObject.h"

#include "engine/math/random.h"

namespace Game {

namespace {
constexpr float kPieceLeastLift = 0.1f;
constexpr float kPieceMostLift = 0.4f;
}  // namespace

void PieceObject::TakeDamage(float /*damage*/, glm::vec3 direction) {
  engine::Rigidbody* body = OwnBody();
  if (!body) return;
  const float lift = random().Range(kPieceLeastLift, kPieceMostLift);
  const float push = _forcePush;
  // The hit's vertical part is ignored; a lift of 0.2 with a push of 5 gives 1 upward.
  body->AddForce(glm::vec3(direction.x * push, lift * push, direction.z * push),
                 engine::ForceMode::VelocityChange);
}

void PieceObject::OnEnable() {
  if (!_deleteAfterDamage || _cleanupStarted) return;
  // Enabling the piece again must not start a second countdown.
  _cleanupStarted = true;
  StartRoutine(DeleteLater());
}

engine::Routine PieceObject::DeleteLater() {
  co_await engine::WaitSeconds(_delayDelete);
  if (!OwnBody() || _colliders.empty()) co_return;
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(false);
  co_await engine::WaitSeconds(kSinkSeconds);
  // Looked up again because the body may have gone during the wait.
  if (engine::Rigidbody* body = OwnBody()) body->SetIsKinematic(true);
}

}  // namespace Game

namespace Game {

void PieceObject::Reflect(::engine::TypeBuilder<PieceObject>& type) {
  type.Base<ObjectGettingDamage>()
      .Field("_deleteAfterDamage", &PieceObject::_deleteAfterDamage)
      .Field("_delayDelete", &PieceObject::_delayDelete)
      .Field("_colliders", &PieceObject::_colliders);
}

}  // namespace Game
