#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene_system.h"

namespace engine {

class Scene;

// The scene's sound clips by name. A clip is a file `<folder>/<name>.ogg` (or `.wav`) of the
// folder given to UseFolder, or a length described with SetLength (for sounds nobody needs to
// hear, as in tests). Audio sources play a clip for its length; a clip that is neither lasts
// kDefaultLength. Lengths come from the file headers; samples are decoded on first use (by
// the mixer) and kept. A missing or broken file is logged once per clip.
class AudioClips : public SceneSystem {
 public:
  static constexpr float kDefaultLength = 1.0f;

  explicit AudioClips(Scene&) {}

  void UseFolder(std::filesystem::path folder);
  const std::filesystem::path& folder() const { return folder_; }

  // A length of zero or less is refused and the clip keeps its length.
  void SetLength(std::string clip, float seconds);
  float Length(std::string_view clip);
  // Described, or a readable file holds it.
  bool Knows(std::string_view clip);
  // The decoded clip; null when no readable file holds it.
  std::shared_ptr<const AudioClip> Samples(std::string_view clip);

 private:
  struct Entry {
    std::optional<float> described;
    std::optional<std::filesystem::path> file;
    std::optional<float> fileLength;
    std::shared_ptr<const AudioClip> samples;
    bool broken = false;  // the file is missing or does not read
    bool looked = false;  // the folder was searched for the file
  };
  Entry& Look(std::string_view clip);
  void MarkBroken(Entry& entry, const std::string& clip, const std::string& why);

  std::filesystem::path folder_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace engine
