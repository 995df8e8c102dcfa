#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Replaces `path` with `bytes` so that a crash or power loss leaves either the old or the new
// content, never a mix: the bytes go to a uniquely named temporary file in the same folder, which
// is flushed to disk and then renamed over the target; finally the folder itself is flushed so
// the rename is durable. The folder must exist. On failure before the rename the previous file is
// untouched and the temporary file is removed. If only the final folder flush fails, the new
// content is already in place and the error says so.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// The whole content of a file; a missing file is an error.
Result<std::string> ReadFile(const std::filesystem::path& path);

// The whole content of a file, or no value when the file does not exist. Other failures
// (no permission, a folder in its place) are errors.
Result<std::optional<std::string>> ReadFileIfExists(const std::filesystem::path& path);

}  // namespace engine
