/*
 * Forwards a click to the game controller, which decides how the garage opens; the operation is
 * registered by name.
 */
#include "game/garage/ButtonGarage.h"

#include "core/Controllers.h"
#include "game/GameController.h"

namespace Game::Garage {

void ButtonGarage::ButtonClick() {
  BaseCore::Controllers::Game->GoToGarage();
}

}  // namespace Game::Garage

namespace Game::Garage {

void ButtonGarage::Reflect(::engine::TypeBuilder<ButtonGarage>& type) {
  type.Operation("ButtonClick", &ButtonGarage::ButtonClick);
}

}  // namespace Game::Garage
