#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// A seedable random generator that gives the same sequence for the same seed on every
// machine and compiler: PCG32 underneath, with every mapping to ranges and shapes done here in
// plain arithmetic (rejection sampling, no trigonometry, no standard distributions).
class Random {
 public:
  explicit Random(uint64_t seed) { Seed(seed); }
  void Seed(uint64_t seed);

  // The raw 32-bit output everything else is built on.
  uint32_t NextUint32();
  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform between the bounds, both reachable; the bounds may come in either order.
  float Range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends included.
  float Value();
  // Uniform over the disc / ball of radius 1, boundary included.
  glm::vec2 InsideUnitCircle();
  glm::vec3 InsideUnitSphere();
  // Uniform direction of unit length.
  glm::vec3 OnUnitSphere();
  // Uniform over all rotations, unit length.
  glm::quat Rotation();

 private:
  // Uniform in [-1, 1].
  float Signed() { return 2.0f * Value() - 1.0f; }
  // Uniform in the cube [-1, 1]^3, drawn x, then y, then z.
  glm::vec3 SignedVec3();

  uint64_t state_ = 0;
};

}  // namespace engine
