#pragma once

#include "engine/core/bound_event.h"
#include "engine/core/game_object.h"
#include "game/ObjectGettingDamage.h"

namespace Game {

// A part of a machine (a drum, a lid) that turns from its working look to its broken one on
// the first hit, at the end of that frame; the broken look drops loose into the level.
class PartWashingMachine : public ObjectGettingDamage {
  ENGINE_TYPE(PartWashingMachine);

  engine::BoundEvent OnDestroyPart;

  void TakeDamage(float damage, glm::vec3 direction) override;

  bool IsDestroy() const { return _isDestroy; }

 private:
  engine::Routine BreakAtEndOfFrame();

  engine::Ref<engine::GameObject> _serviceable;
  engine::Ref<engine::GameObject> _notFunctional;
  bool _isDestroy = false;
};
ENGINE_REGISTER(PartWashingMachine)

}  // namespace Game
