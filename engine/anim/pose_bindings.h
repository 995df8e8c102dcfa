#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

struct LocalPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

LocalPose BlendPoses(const LocalPose& from, const LocalPose& to, float weight);

// The objects of an animated hierarchy that a set of clips key, found by their paths from the
// animated object, with the channels any of the clips key and each object's pose at binding
// time (its rest pose). An object that has since left the animated hierarchy (a limb torn off
// and thrown into the level) is no longer written.
class PoseBindings {
 public:
  // Binds every path the clips key, relative to `root`, and takes the rest poses. A path naming
  // no object is reported with the clip's name and left unbound.
  void Bind(Transform& root, const std::vector<const AnimationClip*>& clips);
  void Clear();
  bool empty() const { return bindings_.empty(); }
  size_t size() const { return bindings_.size(); }

  // Every bound object at its rest pose.
  void RestPose(std::vector<LocalPose>& pose) const;
  // Overwrites in `pose` the channels that clip `clipIndex` (of the clips given to Bind) keys,
  // sampled at `time` seconds.
  void SampleClip(size_t clipIndex, const AnimationClip& clip, float time,
                  std::vector<LocalPose>& pose) const;
  // Writes the bound channels of `pose` to their objects.
  void Apply(const std::vector<LocalPose>& pose) const;
  // Writes only the channels clip `clipIndex` keys, sampled at `time` seconds.
  void ApplyClip(size_t clipIndex, const AnimationClip& clip, float time) const;

 private:
  struct Binding {
    std::string path;
    Ref<Transform> target;
    LocalPose rest;
    bool position = false;
    bool rotation = false;
    bool scale = false;
  };
  Transform* Reachable(const Binding& binding) const;

  Ref<Transform> root_;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> curveTargets_;  // per clip, per curve: binding index or -1
};

}  // namespace engine
