/*
 * Reads a clip name from JSON and accepts it only when a file with a known extension exists for
 * it, so a misspelt name fails at load and not at play.
 */
#include "engine/audio/audio_clip_ref.h"

#include "engine/audio/audio_file.h"

namespace engine {

void Codec<AudioClipRef>::Load(const nlohmann::json& j, AudioClipRef& value, LoadContext& context) {
  if (!j.is_string()) context.Fail("expected a sound clip name, found " + JsonKindName(j));
  std::string name = j.get<std::string>();
  if (name.find_first_of("\\") != std::string::npos || name.find("..") != std::string::npos ||
      name.starts_with("/"))
    context.Fail("sound clip \"" + name + "\" must be a plain name under audio/");
  if (!name.empty()) {
    bool found = false;
    std::string tried;
    for (std::string_view extension : kAudioFileExtensions) {
      const std::string file = std::string(kAudioFolder) + "/" + name + std::string(extension);
      tried += (tried.empty() ? "" : " nor ") + file;
      // Once one extension has matched, the lookup is skipped, but `tried` still grows with each
      // path.
      found = found || context.HasAssetFile(file);
    }
    if (!found) context.Fail("no sound clip \"" + name + "\": neither " + tried + " exists");
  }
  value.name = std::move(name);
}

}  // namespace engine
