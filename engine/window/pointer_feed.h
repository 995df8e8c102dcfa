#pragma once

#include <optional>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

namespace engine {

class Input;

// Turns SDL's mouse and touch events into the engine's pointer input, in screen pixels with
// the origin at the bottom-left (SDL counts from the top-left).
//
// The left mouse button is the primary finger. Touch events become touches with small finger
// ids, the lowest one free, as phones number them. On a desktop input the first finger down
// also drives the mouse state, as the mobile input does by itself, so the game reads the same
// pointer whether it is touched or clicked. SDL's own mouse events made from touches are
// dropped: the touches already say it.
class PointerFeed {
 public:
  // `windowSize` is in SDL's window coordinates (mouse events), `drawableSize` in pixels.
  // Returns false for events that are not pointer events.
  bool Feed(const SDL_Event& event, Input& input, glm::ivec2 windowSize, glm::ivec2 drawableSize);

 private:
  struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
  };
  std::optional<int> Find(SDL_TouchID device, SDL_FingerID finger) const;
  int Allocate(SDL_TouchID device, SDL_FingerID finger);
  void FeedFinger(const SDL_TouchFingerEvent& event, Input& input, glm::ivec2 drawableSize);

  std::vector<Finger> fingers_;
  std::optional<int> mouseFinger_;
};

}  // namespace engine
