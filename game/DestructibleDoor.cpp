/*
 * Bursts a door into its rigid-body planks in two stages. TakeDamage releases the planks, pushes
 * them and starts a slow shrink, then leaves SettlePieces running, which later freezes them and
 * replaces that shrink with a final one.
 */
#include "game/DestructibleDoor.h"

#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/tween/tweens.h"
#include "game/AuthoredLimits.h"
#include "game/props/PropPieces.h"

namespace Game {

void DestructibleDoor::TakeDamage() {
  _isBroken = true;
  if (_vfxExplosion) _vfxExplosion->SetActive(true);
  // Without a target the direction is zero, so the planks are released but get no push.
  const glm::vec3 away =
      _directionTarget ? DirectionBetween(transform().position(), _directionTarget->position())
                       : glm::vec3(0.0f);
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (const auto& piece : _rbPieces) {
    if (!piece) continue;
    // A kinematic body does not respond to forces, so this has to come before AddForce.
    piece->SetIsKinematic(false);
    piece->AddForce(away * _force, engine::ForceMode::VelocityChange);
    tweens.Scale(piece->transform(), 0.0f, kFlyingShrinkSeconds).SetEase(engine::Ease::InQuad);
  }
  StartRoutine(SettlePieces());
}

engine::Routine DestructibleDoor::SettlePieces() {
  // At normal speed the two-second shrink is three quarters done here; InQuad gives 0.75 * 0.75 =
  // 0.56, so the planks are still at about 44 percent of their size.
  co_await engine::WaitRealSeconds(kSettleSeconds);
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (const auto& piece : _rbPieces) {
    // A plank may have been destroyed during the wait, so the references are tested again.
    if (!piece) continue;
    piece->SetIsKinematic(true);
    if (engine::Collider* collider = piece->GetComponent<engine::Collider>())
      collider->SetEnabled(false);
    engine::Transform& shape = piece->transform();
    // The first shrink may still be running, and two tweens would both write the same scale.
    tweens.Kill(shape);
    tweens.Scale(shape, 0.0f, kSettledShrinkSeconds).SetEase(engine::Ease::InQuad);
  }
}

void DestructibleDoor::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_rbPieces", _rbPieces.size()}});
}

}  // namespace Game

namespace Game {

void DestructibleDoor::Reflect(::engine::TypeBuilder<DestructibleDoor>& type) {
  type.Field("_force", &DestructibleDoor::_force)
      .Field("_vfxExplosion", &DestructibleDoor::_vfxExplosion)
      .Field("_directionTarget", &DestructibleDoor::_directionTarget)
      .Field("_rbPieces", &DestructibleDoor::_rbPieces)
      .Check(&DestructibleDoor::CheckPieces);
}

}  // namespace Game
