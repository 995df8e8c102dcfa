#include "game/garage/ButtonGarage.h"

#include "core/Controllers.h"
#include "game/GameController.h"

namespace Game::Garage {

void ButtonGarage::ButtonClick() {
  BaseCore::Controllers::Game->GoToGarage();
}

}  // namespace Game::Garage
