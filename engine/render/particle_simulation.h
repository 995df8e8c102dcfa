#pragma once

#include "engine/anim/component_list.h"
#include "engine/core/scene_system.h"

namespace engine {

class ParticleSystem;
class Scene;

// Advances every enabled particle system once a frame in game time, after LateUpdate, so
// emitters moved by late updates (a camera-held gun) emit from where they are drawn.
class ParticleSimulation : public SceneSystem {
 public:
  explicit ParticleSimulation(Scene& scene) : scene_(scene) {}

  void OnLateUpdate() override;

  void Add(ParticleSystem& system) { systems_.Add(system); }
  void Remove(ParticleSystem& system) { systems_.Remove(system); }

 private:
  Scene& scene_;
  ComponentList<ParticleSystem> systems_;
};

}  // namespace engine
