#pragma once

#include <vector>

#include "engine/anim/legacy_animation.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace Game {

// A roof that collapses when the level tells it to: its pieces fall (or play the collapse
// clip) and shrink away, and their colliders go soon after so nothing is left to trip on.
class RoofDestroy : public engine::Component {
  ENGINE_TYPE(RoofDestroy);

  static constexpr float kAnimatedCollidersOffSeconds = 0.1f;
  static constexpr float kFallingCollidersOffShare = 0.25f;

  float delayEffect = 4.0f;

  void DestroyRoof();

 protected:
  void OnDestroy() override;

 private:
  void CheckPieces(engine::LoadContext& context) const;
  engine::Routine DisableCollidersAfter(float seconds);

  engine::Ref<engine::LegacyAnimation> _animRoofDestroy;
  std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
  std::vector<engine::Ref<engine::Collider>> _colliders;
  bool _useAnimator = false;
};
ENGINE_REGISTER(RoofDestroy)

}  // namespace Game
