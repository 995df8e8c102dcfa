/*
 * Steps each registered component once per frame with a delta from the scene's clock, animators
 * first; an animator's update mode decides whether its delta is scaled or unscaled.
 */
#include "engine/anim/animation_system.h"

#include "engine/anim/animator.h"
#include "engine/anim/legacy_animation.h"
#include "engine/core/scene.h"

namespace engine {

void AnimationSystem::OnFrameUpdate() {
  const Clock& clock = scene_.clock();
  animators_.ForEach([&clock](Animator& animator) {
    animator.Advance(animator.updateMode() == AnimatorUpdateMode::UnscaledTime
                         ? clock.unscaledDeltaTime()
                         : clock.deltaTime());
  });
  legacy_.ForEach([&clock](LegacyAnimation& animation) { animation.Advance(clock.deltaTime()); });
}

}  // namespace engine
