/*
 * Starts a looping turn on a target at each enable, with a randomly drawn duration and angle, and
 * kills it on disable. Awake must have settled the target before the first enable. The drawn
 * values stay in fields so that the accessors can report them.
 */
#include "helpers/RotateObjectAnimation.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/tween/tweens.h"

namespace EngineHelpers {

void RotateObjectAnimation::Awake() {
  if (!_target) _target = &transform();
}

void RotateObjectAnimation::OnEnable() {
  engine::Transform* target = _target.Get();
  if (!target) return;
  // An empty list must stop here, because the draw below needs at least one entry to index.
  if (_angles.empty()) {
    engine::LogWarning("RotateObjectAnimation on '" + gameObject().name() +
                       "': no angles authored, nothing to turn by");
    return;
  }
  // Duration is drawn before the angle; swapping the two draws would change the results a given
  // random sequence yields.
  _duration = random().Range(_minDuration, _maxDuration);
  // The integer range must leave out its upper bound: three angles allow the indices 0, 1 and 2.
  _angle = _angles[static_cast<size_t>(random().Range(0, static_cast<int>(_angles.size())))];
  engine::Tweens& tweens = scene().GetSystem<engine::Tweens>();
  // Ends a turn left from an earlier enable, so two never add up on one target.
  tweens.Kill(*target);
  tweens.RotateBy(*target, _angle, _duration).SetEase(_ease).SetLoops(_loops, _loopType);
}

void RotateObjectAnimation::OnDisable() {
  if (engine::Transform* target = _target.Get()) scene().GetSystem<engine::Tweens>().Kill(*target);
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void RotateObjectAnimation::Reflect(::engine::TypeBuilder<RotateObjectAnimation>& type) {
  type.Field("_target", &RotateObjectAnimation::_target)
      .Field("_minDuration", &RotateObjectAnimation::_minDuration)
      .Field("_maxDuration", &RotateObjectAnimation::_maxDuration)
      .Field("_ease", &RotateObjectAnimation::_ease)
      .Field("_loopType", &RotateObjectAnimation::_loopType)
      .Field("_loops", &RotateObjectAnimation::_loops)
      .Field("_angles", &RotateObjectAnimation::_angles);
}

}  // namespace EngineHelpers
