#pragma once

#include "engine/anim/component_list.h"
#include "engine/core/scene_system.h"

namespace engine {

class AudioSource;
class Scene;

// Advances every enabled audio source once a frame by the real time of the frame, after
// LateUpdate, so a sound started anywhere in a frame counts that frame as played.
class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene) : scene_(scene) {}

  void OnLateUpdate() override;

  void Add(AudioSource& source) { sources_.Add(source); }
  void Remove(AudioSource& source) { sources_.Remove(source); }

 private:
  Scene& scene_;
  ComponentList<AudioSource> sources_;
};

}  // namespace engine
