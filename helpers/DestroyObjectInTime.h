#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace EngineHelpers {

// Removes its object `_delay` seconds of real time after it first became active, so effects
// and popups clear away on time even during slow motion or while the game is paused. The wait
// goes on while the object is inactive.
class DestroyObjectInTime : public engine::Component {
  ENGINE_TYPE(DestroyObjectInTime);

 protected:
  void Start() override;

 private:
  float _delay = 2.0f;
};
ENGINE_REGISTER(DestroyObjectInTime)

}  // namespace EngineHelpers
