#pragma once

#include <string>

#include "engine/core/codec.h"

namespace engine {

// The name of a sound clip in an authored field: "zombie_groan_1" is the file
// `audio/zombie_groan_1.ogg` (or `.wav`) under assets/. An empty name is no clip; a name with
// no file is a load error at the field.
struct AudioClipRef {
  std::string name;

  bool empty() const { return name.empty(); }
  bool operator==(const AudioClipRef&) const = default;
};

// Where clip files live, under the assets folder.
inline constexpr const char* kAudioFolder = "audio";

template <>
struct Codec<AudioClipRef> : PlainCopy<AudioClipRef> {
  static void Load(const nlohmann::json& j, AudioClipRef& value, LoadContext& context);
  static void Store(const AudioClipRef& value, nlohmann::json& j) { j = value.name; }
};

}  // namespace engine
