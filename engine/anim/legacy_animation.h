#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/pose_bindings.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// The simple clip player for props that play one named clip on request (closet doors, a roof
// collapsing): no parameters, no transitions. It plays in game time, advanced by the scene's
// AnimationSystem with the animators. A clip that does not loop stops at its end and leaves its
// objects in the last pose; Stop leaves them where they are.
class LegacyAnimation : public Component {
  ENGINE_TYPE(LegacyAnimation);

  const std::vector<AnimationClip>& clips() const { return clips_; }
  const AnimationClip* GetClip(std::string_view name) const;
  // Adds the clip, replacing one of the same name.
  void AddClip(AnimationClip clip);
  // The clip played by Play() and, with playAutomatically, whenever the object becomes active.
  const std::string& defaultClip() const { return defaultClip_; }
  void SetDefaultClip(std::string name) { defaultClip_ = std::move(name); }
  bool playAutomatically() const { return playAutomatically_; }
  void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

  // Starts the clip from its beginning; the clip that is already playing carries on. False,
  // with a warning, for an unknown name.
  bool Play(std::string_view name);
  bool Play() { return Play(defaultClip_); }
  void Stop();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Empty when nothing plays.
  std::string_view playingClipName() const;
  // Position in the playing clip counted in passes (see Animator::normalizedTime).
  double normalizedTime() const { return cursor_.normalizedTime(); }

  // One step of `seconds`; the AnimationSystem calls it each frame.
  void Advance(float seconds);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int FindClip(std::string_view name) const;
  void EnsureBound();

  std::vector<AnimationClip> clips_;
  std::string defaultClip_;
  bool playAutomatically_ = true;

  int playing_ = -1;
  int generation_ = 0;  // changes whenever a clip starts or stops
  ClipCursor cursor_;
  PoseBindings bindings_;
  bool bound_ = false;
  std::vector<const AnimationEvent*> passed_;
  std::unordered_set<std::string> warned_;
};
ENGINE_REGISTER(LegacyAnimation)

}  // namespace engine
