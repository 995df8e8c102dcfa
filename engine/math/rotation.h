#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The rotation that maps +Z to `forward` and +Y as close to `up` as possible. A zero forward
// gives identity; a forward parallel to up turns +Z onto it by the shortest arc, which is what
// pitching toward it would do.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.0f, 1.0f, 0.0f));

// The shortest-arc rotation turning direction `from` onto direction `to` (neither needs to be
// unit). Opposite directions turn half a circle about an axis perpendicular to `from`; a zero
// direction gives identity.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);

// Euler angles in degrees as the authored data stores them: the rotation is Ry * Rx * Rz, so
// roll about Z applies first, then pitch about X, then yaw about Y.
glm::quat FromEulerDegrees(glm::vec3 degrees);
// The inverse of FromEulerDegrees with every angle in [0, 360). Pitch comes out in the
// quadrants 0..90 or 270..360; at straight up or down the roll is folded into the yaw.
glm::vec3 ToEulerDegrees(glm::quat rotation);

}  // namespace engine
