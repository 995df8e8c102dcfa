#pragma once

#include "engine/math/bezier_spline.h"

namespace engine {
class Transform;
}

namespace Game::SplineWalking {

// Eases the body toward the path's direction at t (or the path's stored rotation there), by
// `rotationLerpModifier` as a rate per second that takes as long at any frame rate;
// LookAtMode::None leaves it as it is.
void TurnAlong(engine::Transform& body, const engine::BezierSpline& path, float t, bool forward,
               engine::LookAtMode lookAt, float rotationLerpModifier, float deltaTime);

// Where a walker stands on its path and whether it has already announced reaching either end.
struct PathPosition {
  float& t;
  bool& goingForward;
  bool& announcedAtEnd;
  bool& announcedAtStart;
};

// Stops, wraps or turns back at an end of the path by the travel mode. True on the first frame an
// end is reached, when the walker announces it; leaving the end makes it announce again next time.
bool ReachEnd(PathPosition position, engine::TravelMode mode, bool forward);

}  // namespace Game::SplineWalking
