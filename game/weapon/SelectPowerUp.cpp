/*
 * Opens and closes a panel that halts play: ShowPanel stops the clock, pauses the game controller
 * and activates the object, and HidePanel undoes these steps in reverse order.
 */
#include "game/weapon/SelectPowerUp.h"

#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "game/GameController.h"

namespace Game::Weapon {

void SelectPowerUp::ShowPanel() {
  clock().SetTimeScale(0.0f);
  if (GameController* game = BaseCore::Controllers::Game.Get()) game->SetGamePause(true);
  gameObject().SetActive(true);
}

void SelectPowerUp::HidePanel() {
  gameObject().SetActive(false);
  if (GameController* game = BaseCore::Controllers::Game.Get()) game->SetGamePause(false);
  // Sets a fixed scale of 1, not the one in force before the panel opened.
  clock().SetTimeScale(1.0f);
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void SelectPowerUp::Reflect(::engine::TypeBuilder<SelectPowerUp>& type) {
  type.Field("_buttons", &SelectPowerUp::_buttons)
      .Operation("ShowPanel", &SelectPowerUp::ShowPanel)
      .Operation("HidePanel", &SelectPowerUp::HidePanel)
      .Operation("ActivePowerUp", &SelectPowerUp::ActivePowerUp);
}

}  // namespace Game::Weapon
