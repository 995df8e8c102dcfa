#pragma once

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace Game::UI {

// The templates of the screens created while playing, held by the game settings. The upgrade
// screen is the garage's own; its template here is kept for the authored data only.
struct UIPrefabs {
  ENGINE_TYPE(UIPrefabs);

  engine::Ref<engine::GameObject> winScreen;
  engine::Ref<engine::GameObject> loseScreen;
  engine::Ref<engine::GameObject> tutorialScreen;
  engine::Ref<engine::GameObject> upgradeScreen;
  engine::Ref<engine::GameObject> weaponRreceivingScreen;
  engine::Ref<engine::GameObject> checkPointStart;
  engine::Ref<engine::GameObject> checkPointDestructibleDoor;
};

}  // namespace Game::UI
