/*
 * Shrinks a button on press and scales it back to 1 on release. Pointer up and pointer exit both
 * lead to Release, and _isDown lets only the first of them after a press act. _tween holds the
 * latest scale tween, which is killed before another starts.
 */
#include "helpers/ButtonAnimation.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace EngineHelpers {

namespace {

constexpr float kPressedScale = 0.95f;
constexpr float kPressDuration = 0.1f;

}  // namespace

void ButtonAnimation::Awake() {
  _target = &transform();
}

void ButtonAnimation::OnPointerDown(const engine::PointerEventData&) {
  engine::Transform* target = _target.Get();
  if (!target) return;
  _isDown = true;
  // A press during the spring back would otherwise leave two tweens driving the same scale.
  _tween.Kill();
  _tween = scene()
               .GetSystem<engine::Tweens>()
               .Scale(*target, kPressedScale, kPressDuration)
               .SetEase(engine::Ease::OutCubic)
               .SetRealTime();
}

void ButtonAnimation::OnPointerUp(const engine::PointerEventData&) {
  Release();
}

void ButtonAnimation::OnPointerExit(const engine::PointerEventData&) {
  Release();
}

void ButtonAnimation::Release() {
  engine::Transform* target = _target.Get();
  // An exit without a press, or a lift after the pointer has already left, ends here and leaves
  // the scale alone.
  if (!_isDown || !target) return;
  _isDown = false;
  _tween.Kill();
  // None keeps these values, Back changes only the ease, and Elastic also takes longer, 0.4
  // seconds.
  engine::Ease ease = engine::Ease::OutCubic;
  float duration = 0.25f;
  if (buttonAnimType == ButtonAnimationtype::Back) {
    ease = engine::Ease::OutBack;
  } else if (buttonAnimType == ButtonAnimationtype::Elastic) {
    ease = engine::Ease::OutElastic;
    duration = 0.4f;
  }
  _tween = scene()
               .GetSystem<engine::Tweens>()
               .Scale(*target, 1.0f, duration)
               .SetEase(ease)
               .SetRealTime();
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void ButtonAnimation::Reflect(::engine::TypeBuilder<ButtonAnimation>& type) {
  type.Field("buttonAnimType", &ButtonAnimation::buttonAnimType);
}

}  // namespace EngineHelpers
