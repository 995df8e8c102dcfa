#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace Game {

// Swaps the blade's trail look every `_duration` seconds for one of `_skins` at random.
class TrailSkinsController : public engine::Component {
  ENGINE_TYPE(TrailSkinsController);

 protected:
  void OnEnable() override;

 private:
  engine::Routine SwapSkins();

  float _duration = 5.0f;
  std::vector<engine::Ref<engine::GameObject>> _skins;
};
ENGINE_REGISTER(TrailSkinsController)

}  // namespace Game
