/*
 * Runs a looping scale tween on a target while the component is enabled. Awake settles the target,
 * OnEnable starts the tween, and disabling or destroying ends it through Kill. No tween handle is
 * kept: the target is what identifies the tween.
 */
#include "helpers/PulseObjectAnimation.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace EngineHelpers {

void PulseObjectAnimation::Awake() {
  // An authored target wins; otherwise the component animates its own object.
  if (!_target) _target = &transform();
}

void PulseObjectAnimation::OnEnable() {
  engine::Transform* target = _target.Get();
  if (!target) return;
  // The old tween goes before the scale is reset, so repeated enables neither stack tweens nor
  // start from a half-grown size.
  Kill();
  target->SetLocalScale(glm::vec3(1.0f));
  // Being relative, `_sizeEnd` is added to the scale of 1 just set: the default 0.2 peaks at 1.2.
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

namespace EngineHelpers {

void PulseObjectAnimation::Reflect(::engine::TypeBuilder<PulseObjectAnimation>& type) {
  type.Field("_target", &PulseObjectAnimation::_target)
      .Field("_sizeEnd", &PulseObjectAnimation::_sizeEnd)
      .Field("_duration", &PulseObjectAnimation::_duration)
      .Field("_ease", &PulseObjectAnimation::_ease)
      .Field("_loopType", &PulseObjectAnimation::_loopType)
      .Field("_loops", &PulseObjectAnimation::_loops);
}

}  // namespace EngineHelpers
