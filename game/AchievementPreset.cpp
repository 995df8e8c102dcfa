/*
 * Registers the preset's fields by name; id_message is marked required because
 * AchievementController finds a preset by it.
 */
#include "game/AchievementPreset.h"

namespace Game {

void AchievementPreset::Reflect(::engine::TypeBuilder<AchievementPreset>& type) {
  type.Field("type", &AchievementPreset::type)
      .Field("id_message", &AchievementPreset::id_message)
      .Required()
      .Field("prefab", &AchievementPreset::prefab)
      .Field("sprite", &AchievementPreset::sprite);
}

}  // namespace Game
