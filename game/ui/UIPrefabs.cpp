/*
 * Registers the screen templates that the screen controller instantiates.
 */
#include "game/ui/UIPrefabs.h"

namespace Game::UI {

void UIPrefabs::Reflect(::engine::TypeBuilder<UIPrefabs>& type) {
  // Only upgradeScreen is not marked as required; the screen controller gets that screen from the
  // garage and does not use this template.
  type.Field("winScreen", &UIPrefabs::winScreen)
      .Required()
      .Field("loseScreen", &UIPrefabs::loseScreen)
      .Required()
      .Field("tutorialScreen", &UIPrefabs::tutorialScreen)
      .Required()
      .Field("upgradeScreen", &UIPrefabs::upgradeScreen)
      .Field("weaponRreceivingScreen", &UIPrefabs::weaponRreceivingScreen)
      .Required()
      .Field("checkPointStart", &UIPrefabs::checkPointStart)
      .Required()
      .Field("checkPointDestructibleDoor", &UIPrefabs::checkPointDestructibleDoor)
      .Required();
}

}  // namespace Game::UI
