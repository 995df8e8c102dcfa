#pragma once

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

// A decoration that breathes: while enabled its scale grows from 1 by `_sizeEnd` and back, in
// loops. Each enable starts again from scale 1.
class PulseObjectAnimation : public engine::Component {
  ENGINE_TYPE(PulseObjectAnimation);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Kill();

  engine::Ref<engine::Transform> _target;
  glm::vec3 _sizeEnd{0.2f, 0.2f, 0.2f};
  float _duration = 0.5f;
  engine::Ease _ease = engine::Ease::Linear;
  engine::LoopType _loopType = engine::LoopType::Yoyo;
  // -1: endless.
  int _loops = -1;
};
ENGINE_REGISTER(PulseObjectAnimation)

}  // namespace EngineHelpers
