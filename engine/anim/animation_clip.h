#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/type_registry.h"

namespace engine {

// One key of a keyed vector channel (local position or local scale), at a clip time in seconds.
struct VectorKey {
  ENGINE_TYPE(VectorKey);
  float time = 0.0f;
  glm::vec3 value{0.0f};
};

// One key of a local rotation channel, authored as Euler degrees or a quaternion.
struct RotationKey {
  ENGINE_TYPE(RotationKey);
  float time = 0.0f;
  glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

// The keys a clip holds for one object of the animated hierarchy, named by its path of child
// names from the animated object ("" is the animated object itself, "Body/Head" a descendant).
// Keys of each channel are in time order; values between keys are interpolated linearly (the
// rotation along the shorter arc), and hold before the first and after the last key. A channel
// without keys is not animated by the clip.
struct ChildCurve {
  ENGINE_TYPE(ChildCurve);
  std::string path;
  std::vector<VectorKey> position;
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;
};

// A call placed at a clip time: the operation of that name runs on every component of the
// animated object that has it. The argument handed over is the one matching the operation's
// parameter type (a bool operation gets intArg != 0); operations without one get none.
struct AnimationEvent {
  ENGINE_TYPE(AnimationEvent);
  float time = 0.0f;
  std::string operation;
  int intArg = 0;
  float floatArg = 0.0f;
  std::string stringArg;
};

// A piece of motion: its length, whether it loops, the calls placed in it and the keyed
// children. An animator state or a legacy clip player plays one.
struct AnimationClip {
  ENGINE_TYPE(AnimationClip);
  std::string name;
  float length = 1.0f;  // seconds, above zero
  bool loop = false;
  std::vector<AnimationEvent> events;
  std::vector<ChildCurve> curves;
};

// Problems of an authored clip ("events/1/time: ..."), each prefixed with `where`. Empty when
// the clip is usable.
std::vector<std::string> ValidateClip(const AnimationClip& clip, const std::string& where);

// The clip time at a playback position counted in passes (1.5 is half way through the second
// pass): a looping clip wraps, a clip that does not loop holds its last frame.
float ClipTimeAt(const AnimationClip& clip, double normalizedTime);

glm::vec3 SampleVectorKeys(const std::vector<VectorKey>& keys, float time);
glm::quat SampleRotationKeys(const std::vector<RotationKey>& keys, float time);

// A playback position in one clip, counted in passes. An event fires once each time the
// position passes its time: a looping clip fires it once per pass, however far one frame steps;
// a clip that does not loop fires it once. Events at the position a playback starts from fire
// with the first advance.
class ClipCursor {
 public:
  void Start(double normalizedTime) {
    time_ = normalizedTime;
    startPending_ = true;
  }
  double normalizedTime() const { return time_; }

  // Moves forward by `passes` (the seconds played divided by the clip length; negative counts
  // as zero) and lists the events passed, in the order they were passed.
  void Advance(const AnimationClip& clip, double passes,
               std::vector<const AnimationEvent*>& passed);

 private:
  double time_ = 0.0;
  bool startPending_ = true;
};

}  // namespace engine
