#pragma once

#include <glm/glm.hpp>

namespace engine {

// One cubic Bezier piece: it runs from p0 to p3, pulled toward the handles p1 and p2. The
// parameter u runs from 0 to 1 but is not proportional to distance.
struct CubicBezier {
  glm::vec3 p0{0.0f};
  glm::vec3 p1{0.0f};
  glm::vec3 p2{0.0f};
  glm::vec3 p3{0.0f};

  glm::vec3 Point(float u) const;
  // Velocity with respect to u.
  glm::vec3 Derivative(float u) const;
  // Unit direction of travel at u. Where the curve stalls (a handle sitting on its point) the
  // direction comes from the points around u, then from the chord p0 to p3, and is +Z for a
  // piece that has collapsed to a point.
  glm::vec3 Tangent(float u) const;
  // Distance travelled along the curve from u = a to u = b, for a <= b.
  float Length(float a, float b) const;
};

}  // namespace engine
