#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/rigidbody.h"

namespace Game {

// The door of a destructible-door checkpoint. Kicked, it bursts: its planks fly toward the
// direction target, shrink, and soon stop and vanish.
class DestructibleDoor : public engine::Component {
  ENGINE_TYPE(DestructibleDoor);

  static constexpr float kFlyingShrinkSeconds = 2.0f;
  static constexpr double kSettleSeconds = 1.5;
  static constexpr float kSettledShrinkSeconds = 1.0f;

  void TakeDamage();
  bool IsBroken() const { return _isBroken; }

 private:
  void CheckPieces(engine::LoadContext& context) const;
  engine::Routine SettlePieces();

  float _force = 5.0f;
  engine::Ref<engine::GameObject> _vfxExplosion;
  engine::Ref<engine::Transform> _directionTarget;
  std::vector<engine::Ref<engine::Rigidbody>> _rbPieces;
  bool _isBroken = false;
};
ENGINE_REGISTER(DestructibleDoor)

}  // namespace Game
