#include "engine/render/audio_clips.h"

#include "engine/core/log.h"

namespace engine {

void AudioClips::SetLength(std::string clip, float seconds) {
  if (!(seconds > 0.0f)) {
    LogError("AudioClips: clip \"" + clip + "\" cannot last " + std::to_string(seconds) +
             " seconds");
    return;
  }
  lengths_[std::move(clip)] = seconds;
}

float AudioClips::Length(std::string_view clip) const {
  auto it = lengths_.find(std::string(clip));
  return it == lengths_.end() ? kDefaultLength : it->second;
}

bool AudioClips::Knows(std::string_view clip) const {
  return lengths_.count(std::string(clip)) > 0;
}

}  // namespace engine
