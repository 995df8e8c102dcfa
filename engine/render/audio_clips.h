#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/scene_system.h"

namespace engine {

class Scene;

// The lengths of the sound clips by name, which the game (or the audio back end, once it has
// decoded them) fills in. Audio sources play a clip for its length; a clip nobody described
// lasts kDefaultLength.
class AudioClips : public SceneSystem {
 public:
  static constexpr float kDefaultLength = 1.0f;

  explicit AudioClips(Scene&) {}

  // A length of zero or less is refused and the clip keeps its length.
  void SetLength(std::string clip, float seconds);
  float Length(std::string_view clip) const;
  bool Knows(std::string_view clip) const;

 private:
  std::unordered_map<std::string, float> lengths_;
};

}  // namespace engine
