#pragma once

#include <string>

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game {

// One kind of critical hit: the achievement message it answers, what it counts as, and the
// flying image it launches (a template carrying a UIAchievement) with the picture shown.
class AchievementPreset : public engine::Asset {
  ENGINE_TYPE(AchievementPreset);

  BaseCore::AchievementType type = BaseCore::AchievementType::Not;
  std::string id_message;
  engine::Ref<engine::GameObject> prefab;
  std::string sprite;
};
ENGINE_REGISTER(AchievementPreset)

}  // namespace Game
