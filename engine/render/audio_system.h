#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/component_list.h"
#include "engine/audio/audio_group.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/spatial_audio.h"
#include "engine/core/scene_system.h"

namespace engine {

class AudioSource;
class Scene;
struct AudioPlay;

// Advances every enabled audio source once a frame by the real time of the frame, after
// LateUpdate, so a sound started anywhere in a frame counts that frame as played.
//
// Sources are silent until an output (a sound card, a file) starts the mixer; from then on
// every play is also a voice of it, which the output drains. Muting a group (the player's
// music or sound switch) silences its voices while they keep their place.
//
// The listener of spatial sources is the main camera. Every play of every source is counted
// here by clip, heard or not, so what a run played can be read after its sources are gone.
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

  // The main camera's place and right-hand direction; none without a main camera.
  std::optional<AudioListener> Listener() const;

  void Record(const AudioPlay& play);
  // Plays started per clip name since the scene began.
  const std::map<std::string, int, std::less<>>& playCounts() const { return playCounts_; }
  int PlayCount(std::string_view clip) const;

  // A one-shot left where its source was: heard at `volume` (through the distance attenuation
  // when it has distances) from `position` until its voice ends.
  struct DetachedVoice {
    VoiceId voice = 0;
    float volume = 1.0f;
    glm::vec3 position{0.0f};
    std::optional<std::array<float, 2>> distances;  // near, far
  };
  void AddDetached(const DetachedVoice& voice) { detached_.push_back(voice); }
  int detachedCount() const { return static_cast<int>(detached_.size()); }

 private:
  void UpdateDetached();

  Scene& scene_;
  ComponentList<AudioSource> sources_;
  std::map<std::string, int, std::less<>> playCounts_;
  std::vector<DetachedVoice> detached_;
  std::unique_ptr<AudioMixer> mixer_;
  std::array<bool, kAudioGroupCount> groupMuted_{};
};

}  // namespace engine
