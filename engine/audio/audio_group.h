#pragma once

#include "engine/core/enum_table.h"

namespace engine {

// What a sound is, for the switches that silence one kind: the player's sound-effects switch
// and music switch.
enum class AudioGroup { Effects, Music };
ENGINE_ENUM(AudioGroup, Effects, Music)

inline constexpr int kAudioGroupCount = 2;

}  // namespace engine
