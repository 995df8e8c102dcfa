#pragma once

#include <array>
#include <memory>

#include "engine/anim/component_list.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/scene_system.h"

namespace engine {

class AudioSource;
class Scene;

// Advances every enabled audio source once a frame by the real time of the frame, after
// LateUpdate, so a sound started anywhere in a frame counts that frame as played.
//
// Sources are silent until an output (a sound card, a file) starts the mixer; from then on
// every play is also a voice of it, which the output drains. Muting a group (the player's
// music or sound switch) silences its voices while they keep their place.
class AudioSystem : public SceneSystem {
 public:
  explicit AudioSystem(Scene& scene) : scene_(scene) {}

  void OnLateUpdate() override;
  // Sounds already playing keep pace with the output under an overlay; the game starts no new
  // ones while it is covered.
  bool RunsWhenCovered() const override { return true; }

  void Add(AudioSource& source) { sources_.Add(source); }
  void Remove(AudioSource& source) { sources_.Remove(source); }

  // Starts the mixer at the output's rate (once; later calls return the same mixer). Clips
  // already playing (music started on awake) are heard from where they are.
  AudioMixer& StartMixing(int sampleRate);
  // Null until an output started it.
  AudioMixer* mixer() { return mixer_.get(); }

  void SetGroupMuted(AudioGroup group, bool muted);
  bool groupMuted(AudioGroup group) const { return groupMuted_[static_cast<int>(group)]; }

 private:
  Scene& scene_;
  ComponentList<AudioSource> sources_;
  std::unique_ptr<AudioMixer> mixer_;
  std::array<bool, kAudioGroupCount> groupMuted_{};
};

}  // namespace engine
