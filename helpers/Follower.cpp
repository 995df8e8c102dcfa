#include "helpers/Follower.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/clock.h"
#include "engine/core/transform.h"

namespace EngineHelpers {

namespace {

// Turns `from` towards `to` by the share t of the angle between them while the length goes
// linearly from one to the other, so a follower circles round its target instead of cutting
// across. Directions too short or too close to tell apart fall back to a straight line.
glm::vec3 SlerpVector(glm::vec3 from, glm::vec3 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  constexpr float kTiny = 1e-6f;
  if (fromLength < kTiny || toLength < kTiny) return from + (to - from) * t;
  const glm::vec3 fromDirection = from / fromLength;
  const glm::vec3 toDirection = to / toLength;
  const float cosine = std::clamp(glm::dot(fromDirection, toDirection), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  if (angle < 1e-4f) return from + (to - from) * t;
  glm::vec3 axis = glm::cross(fromDirection, toDirection);
  if (glm::length(axis) < kTiny) {
    // Opposite directions: any perpendicular axis turns one into the other.
    axis = glm::cross(fromDirection, glm::vec3(1.0f, 0.0f, 0.0f));
    if (glm::length(axis) < kTiny) axis = glm::cross(fromDirection, glm::vec3(0.0f, 1.0f, 0.0f));
  }
  const glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
  return (turn * fromDirection) * (fromLength + (toLength - fromLength) * t);
}

glm::vec3 MoveTowards(glm::vec3 current, glm::vec3 target, float maxDistance) {
  const glm::vec3 toTarget = target - current;
  const float distance = glm::length(toTarget);
  if (distance <= maxDistance || distance == 0.0f) return target;
  return current + toTarget / distance * maxDistance;
}

}  // namespace

void Follower::Init(engine::Transform& target) {
  _targetFollow = &target;
  _startOffset = target.position() - transform().position();
  _isInit = true;
}

void Follower::LateUpdate() {
  engine::Transform* target = _targetFollow.Get();
  if (!target) return;
  if (!_isInit) Init(*target);
  const glm::vec3 own = transform().position();
  _targetPosition = target->position() - _startOffset;
  if (_freezX) _targetPosition.x = own.x;
  if (_freezY) _targetPosition.y = own.y;
  if (_freezZ) _targetPosition.z = own.z;
  transform().SetPosition(Step(own, _targetPosition, clock().deltaTime()));
}

glm::vec3 Follower::Step(glm::vec3 own, glm::vec3 desired, float deltaTime) const {
  const float amount = _speedFollow * deltaTime;
  switch (_typeMovement) {
    case TypeMovement::Lerp:
      return own + (desired - own) * std::clamp(amount, 0.0f, 1.0f);
    case TypeMovement::Slerp:
      return SlerpVector(own, desired, amount);
    case TypeMovement::MoveTowards:
      return MoveTowards(own, desired, amount);
  }
  return own;
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void Follower::Reflect(::engine::TypeBuilder<Follower>& type) {
  type.Field("_targetFollow", &Follower::_targetFollow)
      .Field("_typeMovement", &Follower::_typeMovement)
      .Field("_speedFollow", &Follower::_speedFollow)
      .Field("_freezX", &Follower::_freezX)
      .Field("_freezY", &Follower::_freezY)
      .Field("_freezZ", &Follower::_freezZ);
}

}  // namespace EngineHelpers
