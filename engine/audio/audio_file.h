#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/result.h"

namespace engine {

// Sound files: WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float) and OGG Vorbis, mono or
// stereo, told apart by their extension.
Result<AudioClip> ReadAudioFile(const std::filesystem::path& file);
// The length in seconds from the file's header, without decoding the samples.
Result<double> ReadAudioFileLength(const std::filesystem::path& file);

// A clip name resolves to `<folder>/<name>.ogg`, else `<folder>/<name>.wav`.
inline constexpr std::string_view kAudioFileExtensions[] = {".ogg", ".wav"};
std::optional<std::filesystem::path> FindAudioClipFile(const std::filesystem::path& folder,
                                                       std::string_view name);

}  // namespace engine
