#pragma once

#include "engine/anim/animation_clip.h"

namespace engine {

class GameObject;

// Runs the event's operation on every component of `target` that has it, enabled or not, in
// component order. False when no component has the operation.
bool SendAnimationEvent(GameObject& target, const AnimationEvent& event);

}  // namespace engine
