#pragma once

#include <glm/glm.hpp>

#include "engine/platform/input.h"

namespace app {

enum class PointerStep { Down, Move, Up };

// One step of a person's pointer, as the platform reports it: a finger on a phone (which also
// drives the mouse state there), the left mouse button on a desktop. What is fed shows in the
// next frame's input.
inline void FeedPointer(engine::Input& input, PointerStep step, glm::vec2 point) {
  if (input.isMobilePlatform()) {
    constexpr int kFinger = 0;
    const engine::TouchPhase phase = step == PointerStep::Down   ? engine::TouchPhase::Began
                                     : step == PointerStep::Move ? engine::TouchPhase::Moved
                                                                 : engine::TouchPhase::Ended;
    input.FeedTouch(kFinger, phase, point);
    return;
  }
  if (step == PointerStep::Move)
    input.FeedMouseMove(point);
  else
    input.FeedMouseButton(step == PointerStep::Down, point);
}

// A quick tap: the press and the release at one point within one frame, so the UI gets down,
// up and click in that frame.
inline void FeedTap(engine::Input& input, glm::vec2 point) {
  FeedPointer(input, PointerStep::Down, point);
  FeedPointer(input, PointerStep::Up, point);
}

}  // namespace app
