#include "helpers/TransformExtensions.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/math/rotation.h"

namespace EngineHelpers {

namespace {

// The facing along the horizontal part of `direction`, or the current rotation when there is
// no horizontal part to face along.
glm::quat FacingXZ(const engine::Transform& transform, glm::vec3 direction) {
  const glm::vec3 flat(direction.x, 0.0f, direction.z);
  if (glm::dot(flat, flat) < 1e-12f) return transform.rotation();
  return engine::LookRotation(flat, glm::vec3(0.0f, 1.0f, 0.0f));
}

// The facing towards `point`. The direction is normalised over all three axes before its height
// is dropped, so a point nearly overhead leaves almost nothing to face along.
glm::quat FacingTowards(const engine::Transform& transform, glm::vec3 point) {
  glm::vec3 direction = point - transform.position();
  const float length = glm::length(direction);
  direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);
  return FacingXZ(transform, direction);
}

// Normalised linear interpolation along the shorter way round.
glm::quat Nlerp(glm::quat from, glm::quat to, float t) {
  if (glm::dot(from, to) < 0.0f) to = -to;
  return glm::normalize(from * (1.0f - t) + to * t);
}

glm::quat RotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  const float cosine = std::min(std::abs(glm::dot(from, to)), 1.0f);
  if (cosine > 0.999999f) return to;
  const float angle = 2.0f * std::acos(cosine) * 57.29578f;
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace

void TransformExtensions::LookAtXZ(engine::Transform& transform, glm::vec3 point) {
  transform.SetRotation(FacingTowards(transform, point));
}

void TransformExtensions::LookAtDirectionXZ(engine::Transform& transform, glm::vec3 direction) {
  transform.SetRotation(FacingXZ(transform, direction));
}

void TransformExtensions::LookAtXZ(engine::Transform& transform, glm::vec3 point, float speed,
                                   RotateType rotateType) {
  const glm::quat current = transform.rotation();
  const glm::quat target = FacingTowards(transform, point);
  switch (rotateType) {
    case RotateType::Lerp:
      transform.SetRotation(Nlerp(current, target, std::clamp(speed, 0.0f, 1.0f)));
      return;
    case RotateType::Slerp:
      transform.SetRotation(glm::slerp(current, target, std::clamp(speed, 0.0f, 1.0f)));
      return;
    case RotateType::Towards:
      transform.SetRotation(RotateTowards(current, target, speed));
      return;
  }
}

}  // namespace EngineHelpers
