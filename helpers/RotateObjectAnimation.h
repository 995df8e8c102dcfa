#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {
class Transform;
}

namespace EngineHelpers {

// A decoration that spins: each time it is enabled it picks one of the authored turns and a
// duration between the bounds, and keeps turning by it. Decorations side by side thereby do
// not spin in step.
class RotateObjectAnimation : public engine::Component {
  ENGINE_TYPE(RotateObjectAnimation);

  // The choice of the latest enable.
  float duration() const { return _duration; }
  glm::vec3 angle() const { return _angle; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Transform> _target;
  float _minDuration = 0.5f;
  float _maxDuration = 1.5f;
  engine::Ease _ease = engine::Ease::Linear;
  engine::LoopType _loopType = engine::LoopType::Incremental;
  // -1: endless.
  int _loops = -1;
  // Euler degrees; full turns spin all the way round.
  std::vector<glm::vec3> _angles;
  float _duration = 0.0f;
  glm::vec3 _angle{0.0f};
};
ENGINE_REGISTER(RotateObjectAnimation)

}  // namespace EngineHelpers
