/*
 * Connects the curves of a set of clips to the transforms they move. Bind gives each distinct path
 * one binding and records, per clip and curve, which binding it feeds. From there a caller either
 * fills a pose with RestPose, overlays clips with SampleClip and writes it with Apply, or writes a
 * single clip straight to the objects with ApplyClip.
 */
#include "engine/anim/pose_bindings.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

LocalPose BlendPoses(const LocalPose& from, const LocalPose& to, float weight) {
  // Weights outside 0 to 1 are clamped, and the ends return their pose unchanged. In between,
  // positions 0 and 10 at weight 0.25 give 2.5.
  if (weight <= 0.0f) return from;
  if (weight >= 1.0f) return to;
  return {glm::mix(from.position, to.position, weight),
          glm::normalize(glm::slerp(from.rotation, to.rotation, weight)),
          glm::mix(from.scale, to.scale, weight)};
}

void PoseBindings::Clear() {
  root_ = nullptr;
  bindings_.clear();
  curveTargets_.clear();
}

void PoseBindings::Bind(Transform& root, const std::vector<const AnimationClip*>& clips) {
  Clear();
  root_ = Ref<Transform>(&root);
  for (const AnimationClip* clip : clips) {
    std::vector<int>& targets = curveTargets_.emplace_back();
    for (const ChildCurve& curve : clip->curves) {
      int index = -1;
      // Clips that key the same path share a binding: if one keys the rotation of "Arm" and
      // another its position, both curves get the same index and both flags end up set.
      for (size_t i = 0; i < bindings_.size() && index < 0; ++i)
        if (bindings_[i].path == curve.path) index = static_cast<int>(i);
      if (index < 0) {
        Transform* target = root.Find(curve.path);
        if (!target) {
          LogWarning("animation on \"" + root.gameObject().name() + "\": clip \"" + clip->name +
                     "\" keys \"" + curve.path + "\", which is not in the hierarchy");
          // The -1 keeps targets parallel to the clip's curves; skipping the entry would shift
          // every later curve to the wrong object.
          targets.push_back(-1);
          continue;
        }
        Binding binding;
        binding.path = curve.path;
        binding.target = Ref<Transform>(target);
        // Taken once per path, when it is first met, so binding again in the middle of an
        // animation records the pose of that moment as rest.
        binding.rest = {target->localPosition(), target->localRotation(), target->localScale()};
        bindings_.push_back(std::move(binding));
        index = static_cast<int>(bindings_.size() - 1);
      }
      Binding& binding = bindings_[static_cast<size_t>(index)];
      binding.position |= !curve.position.empty();
      binding.rotation |= !curve.rotation.empty();
      binding.scale |= !curve.scale.empty();
      targets.push_back(index);
    }
  }
}

void PoseBindings::RestPose(std::vector<LocalPose>& pose) const {
  pose.resize(bindings_.size());
  for (size_t i = 0; i < bindings_.size(); ++i)
    pose[i] = bindings_[i].rest;
}

// The pose must already have one entry per binding, as RestPose leaves it, because it is indexed
// without a check. Channels the clip does not key keep what they held.
void PoseBindings::SampleClip(size_t clipIndex, const AnimationClip& clip, float time,
                              std::vector<LocalPose>& pose) const {
  if (clipIndex >= curveTargets_.size()) return;
  const std::vector<int>& targets = curveTargets_[clipIndex];
  for (size_t c = 0; c < clip.curves.size() && c < targets.size(); ++c) {
    if (targets[c] < 0) continue;
    const ChildCurve& curve = clip.curves[c];
    LocalPose& at = pose[static_cast<size_t>(targets[c])];
    if (!curve.position.empty()) at.position = SampleVectorKeys(curve.position, time);
    if (!curve.rotation.empty()) at.rotation = SampleRotationKeys(curve.rotation, time);
    if (!curve.scale.empty()) at.scale = SampleVectorKeys(curve.scale, time);
  }
}

// Gives null when either object is gone or the target is no longer below the root. It is asked at
// every write and the binding is kept, so an object put back under the root is written again.
Transform* PoseBindings::Reachable(const Binding& binding) const {
  Transform* target = binding.target.Get();
  Transform* root = root_.Get();
  if (!target || !root || !target->IsChildOf(*root)) return nullptr;
  return target;
}

// Writes a channel if any bound clip keys it, even one not sampled into this pose; starting from
// RestPose makes such a channel return to rest.
void PoseBindings::Apply(const std::vector<LocalPose>& pose) const {
  for (size_t i = 0; i < bindings_.size() && i < pose.size(); ++i) {
    const Binding& binding = bindings_[i];
    Transform* target = Reachable(binding);
    if (!target) continue;
    if (binding.position) target->SetLocalPosition(pose[i].position);
    if (binding.rotation) target->SetLocalRotation(pose[i].rotation);
    if (binding.scale) target->SetLocalScale(pose[i].scale);
  }
}

// Unlike Apply, leaves channels that only other clips key where they are, and needs no pose
// buffer.
void PoseBindings::ApplyClip(size_t clipIndex, const AnimationClip& clip, float time) const {
  if (clipIndex >= curveTargets_.size()) return;
  const std::vector<int>& targets = curveTargets_[clipIndex];
  for (size_t c = 0; c < clip.curves.size() && c < targets.size(); ++c) {
    if (targets[c] < 0) continue;
    Transform* target = Reachable(bindings_[static_cast<size_t>(targets[c])]);
    if (!target) continue;
    const ChildCurve& curve = clip.curves[c];
    if (!curve.position.empty()) target->SetLocalPosition(SampleVectorKeys(curve.position, time));
    if (!curve.rotation.empty()) target->SetLocalRotation(SampleRotationKeys(curve.rotation, time));
    if (!curve.scale.empty()) target->SetLocalScale(SampleVectorKeys(curve.scale, time));
  }
}

}  // namespace engine
