#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// The folder that holds everything the game keeps between runs (preferences, save files).
// Chosen in this order: the `--data-dir` value when given, the environment variable
// GRAVERUN_DATA_DIR when set and non-empty, $XDG_DATA_HOME/graverun when XDG_DATA_HOME is an
// absolute path, then $HOME/.local/share/graverun. The folder and its parents are created. The
// result is absolute and normalised, so it stays valid if the working folder changes later.
Result<std::filesystem::path> ResolveDataFolder(std::optional<std::string> flagValue);

// Joins a caller-supplied relative path to `folder`, refusing anything that could leave it:
// empty paths, absolute paths, paths with a ".." component, embedded NUL characters and paths
// that name the folder itself ("." or "./"). "a/./b" and "a//b" are fine and come back as
// folder/a/b. The check is lexical: symbolic links inside the folder are not followed.
Result<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                            std::string_view relativePath);

}  // namespace engine
