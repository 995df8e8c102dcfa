#include "helpers/PulseObjectAnimation.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace EngineHelpers {

void PulseObjectAnimation::Awake() {
  if (!_target) _target = &transform();
}

void PulseObjectAnimation::OnEnable() {
  engine::Transform* target = _target.Get();
  if (!target) return;
  Kill();
  target->SetLocalScale(glm::vec3(1.0f));
  scene()
      .GetSystem<engine::Tweens>()
      .Scale(*target, _sizeEnd, _duration)
      .SetRelative()
      .SetEase(_ease)
      .SetLoops(_loops, _loopType);
}

void PulseObjectAnimation::OnDisable() {
  Kill();
}

void PulseObjectAnimation::OnDestroy() {
  Kill();
}

void PulseObjectAnimation::Kill() {
  if (engine::Transform* target = _target.Get()) scene().GetSystem<engine::Tweens>().Kill(*target);
}

}  // namespace EngineHelpers
