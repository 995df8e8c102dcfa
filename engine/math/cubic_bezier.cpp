#include "engine/math/cubic_bezier.h"

#include <algorithm>

namespace engine {

namespace {

// Below this squared length a direction is treated as missing.
constexpr float kMinDirection2 = 1e-12f;
// How far either side of u to look for a direction where the velocity vanishes.
constexpr float kStallProbe = 1e-3f;

// Five-point Gauss-Legendre quadrature: exact for polynomials up to degree 9, and the speed of
// a cubic is smooth enough that a short stretch needs nothing more.
constexpr float kNodes[5] = {-0.9061798459f, -0.5384693101f, 0.0f, 0.5384693101f, 0.9061798459f};
constexpr float kWeights[5] = {0.2369268851f, 0.4786286705f, 0.5688888889f, 0.4786286705f,
                               0.2369268851f};

}  // namespace

glm::vec3 CubicBezier::Point(float u) const {
  const float v = 1.0f - u;
  return (v * v * v) * p0 + (3.0f * v * v * u) * p1 + (3.0f * v * u * u) * p2 + (u * u * u) * p3;
}

glm::vec3 CubicBezier::Derivative(float u) const {
  const float v = 1.0f - u;
  return (3.0f * v * v) * (p1 - p0) + (6.0f * v * u) * (p2 - p1) + (3.0f * u * u) * (p3 - p2);
}

glm::vec3 CubicBezier::Tangent(float u) const {
  glm::vec3 direction = Derivative(u);
  if (glm::dot(direction, direction) < kMinDirection2) {
    direction = Point(std::min(u + kStallProbe, 1.0f)) - Point(std::max(u - kStallProbe, 0.0f));
  }
  if (glm::dot(direction, direction) < kMinDirection2) direction = p3 - p0;
  if (glm::dot(direction, direction) < kMinDirection2) return glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::normalize(direction);
}

float CubicBezier::Length(float a, float b) const {
  const float half = 0.5f * (b - a);
  const float middle = 0.5f * (a + b);
  float sum = 0.0f;
  for (int i = 0; i < 5; ++i)
    sum += kWeights[i] * glm::length(Derivative(middle + half * kNodes[i]));
  return sum * half;
}

}  // namespace engine
