#pragma once

#include <filesystem>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Renames `file` to the first free name of file + suffix, file + suffix + ".1", ".2", ... so a
// file the game will not use (corrupt, or about to be replaced by a reset) stays on disk for a
// person to recover, and earlier copies are never overwritten. Returns the new name.
Result<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix);

// Writes `contents` (the file as it was read) under the first free name of the same pattern and
// leaves `file` where it is: a copy for a person to recover while the game goes on using the file.
Result<std::filesystem::path> CopyAside(const std::filesystem::path& file, std::string_view suffix,
                                        std::string_view contents);

}  // namespace engine
