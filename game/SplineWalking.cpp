/*
 * Turns a body to suit its place on a spline and settles what happens when its position passes an
 * end. Neither function advances t or keeps state. ReachEnd writes its corrections through the
 * references in PathPosition, so the walker sees them although the struct is passed by value.
 */
#include "game/SplineWalking.h"

#include "engine/core/transform.h"
#include "engine/math/rotation.h"
#include "helpers/EaseFraction.h"

namespace Game::SplineWalking {

void TurnAlong(engine::Transform& body, const engine::BezierSpline& path, float t, bool forward,
               engine::LookAtMode lookAt, float rotationLerpModifier, float deltaTime) {
  glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};
  if (lookAt == engine::LookAtMode::Forward) {
    const engine::BezierPath::Segment segment = path.GetSegmentAt(t);
    // Going backward flips the tangent so the body faces its way of travel; the normal stays,
    // keeping the same side up.
    const glm::vec3 tangent = forward ? segment.GetTangent() : -segment.GetTangent();
    target = engine::LookRotation(tangent, segment.GetNormal());
  } else if (lookAt == engine::LookAtMode::SplineExtraData) {
    target = path.GetExtraDataRotation(t);
  } else {
    return;
  }
  const float fraction = EngineHelpers::EaseFraction(rotationLerpModifier, deltaTime);
  const glm::quat current = body.rotation();
  // Lerp along the shorter arc.
  if (glm::dot(current, target) < 0.0f) target = -target;
  // Mixing two unit quaternions gives a shorter one, hence the normalize.
  body.SetRotation(glm::normalize(glm::mix(current, target, fraction)));
}

bool ReachEnd(PathPosition position, engine::TravelMode mode, bool forward) {
  float& t = position.t;
  if (forward) {
    if (t < 1.0f) {
      position.announcedAtEnd = false;
      return false;
    }
    switch (mode) {
      case engine::TravelMode::Once:
        // Holding t at 1 brings later forward calls back here; announcedAtEnd lets only the first
        // return true.
        t = 1.0f;
        break;
      case engine::TravelMode::Loop:
        t -= 1.0f;
        break;
      case engine::TravelMode::PingPong:
        // The overshoot is mirrored: 1.2 becomes 0.8, now heading back.
        t = 2.0f - t;
        position.goingForward = !position.goingForward;
        break;
    }
    if (position.announcedAtEnd) return false;
    position.announcedAtEnd = true;
    return true;
  }
  if (t > 0.0f) {
    position.announcedAtStart = false;
    return false;
  }
  switch (mode) {
    case engine::TravelMode::Once:
      t = 0.0f;
      break;
    case engine::TravelMode::Loop:
      t += 1.0f;
      break;
    case engine::TravelMode::PingPong:
      t = -t;
      position.goingForward = !position.goingForward;
      break;
  }
  if (position.announcedAtStart) return false;
  position.announcedAtStart = true;
  return true;
}

}  // namespace Game::SplineWalking
