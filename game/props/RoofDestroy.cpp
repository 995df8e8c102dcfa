/*
 * Brings the roof down in DestroyRoof, by clip or by physics, and shrinks the pieces in both
 * cases. A routine then switches the colliders off after a wait that depends on the mode. The
 * shrinking runs in the scene's tween system, so OnDestroy has to end it.
 */
#include "game/props/RoofDestroy.h"

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "game/AuthoredLimits.h"
#include "game/props/BreakSound.h"

namespace Game {

void RoofDestroy::DestroyRoof() {
  BreakSound::PlayOn(*this);
  if (_useAnimator && _animRoofDestroy) {
    _animRoofDestroy->SetEnabled(true);
    _animRoofDestroy->Play();
  }
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  for (const auto& piece : _rigidbodies) {
    if (!piece) continue;
    // With the clip in charge the bodies stay as they are, so physics does not pull against the
    // animation.
    if (!_useAnimator) piece->SetIsKinematic(false);
    tweens.Scale(piece->transform(), 0.0f, delayEffect).SetEase(engine::Ease::InQuad);
  }
  // With the default delayEffect of 4 the falling wait is 4 * 0.25 = 1 second; InQuad has then
  // covered 1/16 of the shrink, so pieces are still near full size.
  StartRoutine(DisableCollidersAfter(_useAnimator ? kAnimatedCollidersOffSeconds
                                                  : delayEffect * kFallingCollidersOffShare));
}

engine::Routine RoofDestroy::DisableCollidersAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  for (const auto& collider : _colliders)
    if (collider) collider->SetEnabled(false);
}

void RoofDestroy::OnDestroy() {
  // The tween system may already be gone when the scene is torn down, hence the lookup that can
  // return null.
  engine::Tweens* tweens = scene().FindSystem<engine::Tweens>();
  if (!tweens) return;
  for (const auto& piece : _rigidbodies)
    if (piece) tweens->Kill(piece->transform());
}

void RoofDestroy::CheckPieces(engine::LoadContext& context) const {
  CheckPropPieces(context, {{"_rigidbodies", _rigidbodies.size()}});
}

}  // namespace Game

namespace Game {

void RoofDestroy::Reflect(::engine::TypeBuilder<RoofDestroy>& type) {
  type.Field("_animRoofDestroy", &RoofDestroy::_animRoofDestroy)
      .Field("_rigidbodies", &RoofDestroy::_rigidbodies)
      .Field("_colliders", &RoofDestroy::_colliders)
      .Field("_useAnimator", &RoofDestroy::_useAnimator)
      .Field("delayEffect", &RoofDestroy::delayEffect)
      .Operation("DestroyRoof", &RoofDestroy::DestroyRoof)
      .Check(&RoofDestroy::CheckPieces);
}

}  // namespace Game
