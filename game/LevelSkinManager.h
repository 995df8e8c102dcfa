#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The location skins that change as the player completes stages of levels.
class LevelSkinManager : public engine::Component {
  ENGINE_TYPE(LevelSkinManager) {
    type.Operation("ResetProgress", &LevelSkinManager::ResetProgress);
  }

  // Back to the first stage and skin of the player state, announced so the first skin shows.
  void ResetProgress();
};
ENGINE_REGISTER(LevelSkinManager)

}  // namespace Game
