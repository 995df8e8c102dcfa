#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/platform/screen.h"
#include "engine/services/haptics.h"

namespace engine {

// What a phone's browser offers a game beyond the canvas, each where the browser has it and
// quietly absent where not.

// The page's env(safe-area-inset-*) less the canvas's distance from each edge of the viewport,
// in the canvas's pixels (`scale` drawing pixels per CSS pixel), rounded outwards.
SafeInsets ReadSafeInsets(const std::string& canvasSelector, glm::dvec2 scale);

// Whether the page covers the game with a notice of its own (Module.gameCovered: the page's
// "turn your phone" overlay while a phone is held sideways).
bool PageCoversGame();

// Holds a screen Wake Lock while `wanted`; a lock the browser dropped while the page was hidden
// is taken again when it is wanted again.
void KeepScreenAwake(bool wanted);

// navigator.vibrate with the pattern's pulses.
void Vibrate(HapticPattern pattern);

}  // namespace engine
