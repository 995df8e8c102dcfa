#pragma once

#include "engine/core/game_object.h"

namespace Game {

// Shows a hidden model by growing it from nothing with an overshoot; the latest request wins.
void PopUpScale(engine::GameObject& model);
// Stops a running pop-up of the model.
void StopPopUpScale(engine::GameObject& model);

}  // namespace Game
