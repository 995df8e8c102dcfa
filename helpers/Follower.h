#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/enum_table.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine {
class Transform;
}

namespace EngineHelpers {

enum class TypeMovement : int32_t { Lerp = 0, Slerp = 1, MoveTowards = 2 };
ENGINE_ENUM(TypeMovement, Lerp, Slerp, MoveTowards)

// Trails a target at the offset it had when following began, after every update of the frame
// so the target has already moved. Frozen axes stay where the follower is.
class Follower : public engine::Component {
  ENGINE_TYPE(Follower);

  // Follows `target` from now on, keeping the present offset to it.
  void Init(engine::Transform& target);

 protected:
  void LateUpdate() override;

 private:
  glm::vec3 Step(glm::vec3 own, glm::vec3 desired, float deltaTime) const;

  engine::Ref<engine::Transform> _targetFollow;
  TypeMovement _typeMovement = TypeMovement::Lerp;
  float _speedFollow = 5.0f;
  bool _freezX = false;
  bool _freezY = false;
  bool _freezZ = false;
  // Target position minus own position when following began.
  glm::vec3 _startOffset{0.0f};
  bool _isInit = false;
  glm::vec3 _targetPosition{0.0f};
};
ENGINE_REGISTER(Follower)

}  // namespace EngineHelpers
