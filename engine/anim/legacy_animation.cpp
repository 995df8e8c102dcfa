/*
 * Plays one clip at a time from a list, directly onto the object's hierarchy. Play picks a clip by
 * index and resets the cursor; each Advance then moves the cursor, sends the events it passed and
 * writes the pose. Event handlers may call back into Play, Stop or AddClip, so these bump
 * generation_, which Advance compares after each event.
 */
#include "engine/anim/legacy_animation.h"

#include "engine/anim/animation_event_sender.h"
#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

void LegacyAnimation::OnEnable() {
  scene().GetSystem<AnimationSystem>().Add(*this);
  // Disabling does not stop the clip, so if the default clip was still playing, this Play lets it
  // carry on from where it was.
  if (playAutomatically_ && !defaultClip_.empty()) Play(defaultClip_);
}

void LegacyAnimation::OnDisable() {
  if (auto* system = scene().FindSystem<AnimationSystem>()) system->Remove(*this);
}

int LegacyAnimation::FindClip(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* LegacyAnimation::GetClip(std::string_view name) const {
  const int index = FindClip(name);
  return index < 0 ? nullptr : &clips_[static_cast<size_t>(index)];
}

void LegacyAnimation::AddClip(AnimationClip clip) {
  const int index = FindClip(clip.name);
  // Both indices are -1 when the name is new and nothing plays, hence the second test. Other clips
  // keep their positions, so playing_ stays valid for them.
  if (index == playing_ && index >= 0) Stop();
  ++generation_;  // the clip list may move: an event step in progress must not touch it
  if (index < 0)
    clips_.push_back(std::move(clip));
  else
    clips_[static_cast<size_t>(index)] = std::move(clip);
  bound_ = false;
}

// Binding index i belongs to clips_[i], so a changed list needs a new Bind. The pointers are used
// only during that call.
void LegacyAnimation::EnsureBound() {
  if (bound_) return;
  std::vector<const AnimationClip*> clips;
  for (const AnimationClip& clip : clips_)
    clips.push_back(&clip);
  bindings_.Bind(transform(), clips);
  bound_ = true;
}

bool LegacyAnimation::Play(std::string_view name) {
  const int index = FindClip(name);
  if (index < 0) {
    if (warned_.insert(std::string(name)).second)
      LogWarning("LegacyAnimation on \"" + gameObject().name() + "\": no clip \"" +
                 std::string(name) + "\"");
    return false;
  }
  if (index == playing_) return true;
  const AnimationClip& clip = clips_[static_cast<size_t>(index)];
  // Advance divides by the length, so zero, negative and NaN are refused here. The clip already
  // playing is not disturbed.
  if (!(clip.length > 0.0f)) {
    LogError("LegacyAnimation on \"" + gameObject().name() + "\": clip \"" + clip.name +
             "\" has no length");
    return false;
  }
  EnsureBound();
  playing_ = index;
  cursor_.Start(0.0);
  ++generation_;
  return true;
}

void LegacyAnimation::Stop() {
  playing_ = -1;
  ++generation_;
}

bool LegacyAnimation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

// The view borrows the name stored in clips_, so do not hold it across AddClip.
std::string_view LegacyAnimation::playingClipName() const {
  return playing_ < 0 ? std::string_view() : clips_[static_cast<size_t>(playing_)].name;
}

void LegacyAnimation::Advance(float seconds) {
  if (playing_ < 0) return;
  EnsureBound();
  const int generation = generation_;
  const size_t index = static_cast<size_t>(playing_);
  const AnimationClip& clip = clips_[index];
  // The cursor counts in passes: 0.5 seconds of a 2 second clip move it by 0.25.
  cursor_.Advance(clip, static_cast<double>(seconds) / clip.length, passed_);
  // A handler that calls Advance again would refill passed_, so the loop walks its own copy.
  const std::vector<const AnimationEvent*> passed = passed_;
  for (const AnimationEvent* event : passed) {
    const bool received = SendAnimationEvent(gameObject(), *event);
    // An event that started, stopped or added a clip ends this step.
    if (generation != generation_) return;
    // Warns once per operation, whichever clip calls it. The generation test has to come first,
    // because clip and event may be gone after AddClip.
    if (!received && warned_.insert("event:" + event->operation).second)
      LogWarning("LegacyAnimation on \"" + gameObject().name() + "\": clip \"" + clip.name +
                 "\" calls \"" + event->operation + "\", which no component of the object has");
  }
  bindings_.ApplyClip(index, clip, ClipTimeAt(clip, cursor_.normalizedTime()));
  // Tested after the pose is written, so the clip's end pose is what remains.
  if (!clip.loop && cursor_.normalizedTime() >= 1.0) Stop();
}

}  // namespace engine

namespace engine {

void LegacyAnimation::Reflect(::engine::TypeBuilder<LegacyAnimation>& type) {
  type.Field("clips", &LegacyAnimation::clips_)
      .Field("clip", &LegacyAnimation::defaultClip_)
      .Field("playAutomatically", &LegacyAnimation::playAutomatically_);
}

}  // namespace engine
