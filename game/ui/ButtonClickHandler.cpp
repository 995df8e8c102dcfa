/*
 * Answers a button press with a vibration and a click sound; without vibration settings the
 * vibration is skipped and the sound still plays.
 */
#include "game/ui/ButtonClickHandler.h"

#include "core/App.h"
#include "core/VibrationSettings.h"
#include "game/GameSounds.h"

namespace Game::UI {

void ButtonClickHandler::Click() {
  if (const BaseCore::VibrationSettings* vibrations = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibrations->ButtonClick);
  GameSounds::PlayClick();
}

}  // namespace Game::UI

namespace Game::UI {

void ButtonClickHandler::Reflect(::engine::TypeBuilder<ButtonClickHandler>& type) {
  type.Operation("Click", &ButtonClickHandler::Click);
}

}  // namespace Game::UI
