#pragma once

#include "engine/core/asset.h"
#include "engine/core/type_registry.h"

namespace Game {

// One kind of critical-hit achievement; start-up hands the list to App. Its fields come with
// the hit feedback.
class AchievementPreset : public engine::Asset {
  ENGINE_TYPE(AchievementPreset) {}
};
ENGINE_REGISTER(AchievementPreset)

}  // namespace Game
