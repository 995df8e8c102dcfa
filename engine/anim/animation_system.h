#pragma once

#include "engine/anim/component_list.h"
#include "engine/core/scene_system.h"

namespace engine {

class Animator;
class LegacyAnimation;
class Scene;

// Advances the enabled animators, then the legacy clip players, once a frame after the updates
// and routines: animators in game time or real time by their update mode, clip players in game
// time. Components join while enabled and active.
class AnimationSystem : public SceneSystem {
 public:
  explicit AnimationSystem(Scene& scene) : scene_(scene) {}

  void OnFrameUpdate() override;

  void Add(Animator& animator) { animators_.Add(animator); }
  void Remove(Animator& animator) { animators_.Remove(animator); }
  void Add(LegacyAnimation& animation) { legacy_.Add(animation); }
  void Remove(LegacyAnimation& animation) { legacy_.Remove(animation); }

 private:
  Scene& scene_;
  ComponentList<Animator> animators_;
  ComponentList<LegacyAnimation> legacy_;
};

}  // namespace engine
