#include "engine/math/random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ull;
// PCG32 stream 54 (increment 2 * 54 + 1), the stream of the generator's reference demo, so
// seed 42 reproduces its published first outputs.
constexpr uint64_t kIncrement = 109u;
// Value() divides the top 24 bits, which a float holds exactly, by their largest value; a
// division (not a multiply by the reciprocal) makes that largest value give exactly 1.
constexpr float kLargest24 = 16777215.0f;
// Directions are not taken from points this close to the centre, where rounding would bias them.
constexpr float kMinDirection2 = 1e-4f;

}  // namespace

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextUint32();
  state_ += seed;
  NextUint32();
}

uint32_t Random::NextUint32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const uint32_t xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const uint32_t rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) -
                                              static_cast<int64_t>(minInclusive));
  // Reject the few low outputs that would make some results more likely than others.
  const uint32_t threshold = (0u - span) % span;
  uint32_t draw = NextUint32();
  while (draw < threshold)
    draw = NextUint32();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + draw % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float v = Value();
  // Written as a blend so v = 0 and v = 1 give the bounds exactly.
  const float result = minInclusive * (1.0f - v) + maxInclusive * v;
  return std::clamp(result, std::min(minInclusive, maxInclusive),
                    std::max(minInclusive, maxInclusive));
}

float Random::Value() {
  return static_cast<float>(NextUint32() >> 8u) / kLargest24;
}

// Each draw is a statement of its own: the order in which a compiler evaluates the arguments of
// one call is unspecified and would change which component gets which number.
glm::vec3 Random::SignedVec3() {
  const float x = Signed();
  const float y = Signed();
  const float z = Signed();
  return glm::vec3(x, y, z);
}

glm::vec2 Random::InsideUnitCircle() {
  while (true) {
    const float x = Signed();
    const float y = Signed();
    const glm::vec2 p(x, y);
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::InsideUnitSphere() {
  while (true) {
    const glm::vec3 p = SignedVec3();
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 Random::OnUnitSphere() {
  while (true) {
    const glm::vec3 p = SignedVec3();
    const float length2 = glm::dot(p, p);
    if (length2 <= 1.0f && length2 >= kMinDirection2) return p / std::sqrt(length2);
  }
}

glm::quat Random::Rotation() {
  // A uniform direction in four dimensions is a uniform rotation.
  while (true) {
    const glm::vec3 xyz = SignedVec3();
    const float w = Signed();
    const glm::vec4 p(xyz, w);
    const float length2 = glm::dot(p, p);
    if (length2 <= 1.0f && length2 >= kMinDirection2) {
      const glm::vec4 q = p / std::sqrt(length2);
      return glm::quat(q.w, q.x, q.y, q.z);
    }
  }
}

}  // namespace engine
