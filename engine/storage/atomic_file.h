#pragma once

#include <cstddef>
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
//
// A symbolic link at `path` is followed and its final target replaced; the link stays. A device
// or a FIFO at `path` (or at the link's target) is written to directly, never replaced; a FIFO
// that nobody reads is an error rather than a wait.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Told after every change the storage functions make to the files (a replaced file, a line
// appended, a file moved aside). A platform whose files live in memory until it copies them
// somewhere lasting (the browser's) persists them here; the desktop needs none. One listener at
// a time; null removes it.
using StorageChangeListener = void (*)();
void SetStorageChangeListener(StorageChangeListener listener);
void NotifyStorageChanged();

// Data files larger than this are not ours: reading stops with an error instead of filling memory.
inline constexpr size_t kMaxDataFileBytes = 64u << 20;

// The whole content of a regular file; a missing file is an error.
Result<std::string> ReadFile(const std::filesystem::path& path);

// The whole content of a regular file, or no value when the file does not exist. Anything else in
// its place (a folder, a FIFO, a device) is an error and is never opened for reading in a way that
// could block; so is no permission and a file above kMaxDataFileBytes.
Result<std::optional<std::string>> ReadFileIfExists(const std::filesystem::path& path);

// The content of any readable file (a pipe or a terminal too, as a command-line input may be),
// refused with an error naming the limit once it passes `maxBytes`.
Result<std::string> ReadStreamBounded(const std::filesystem::path& path, size_t maxBytes);

// The temporary files WriteFileAtomically leaves in `folder` when a process dies between creating
// and renaming one: ".<name>.tmp.<pid>.<n>". Only safe to delete while no other process writes.
bool IsLeftoverTemporaryFile(std::string_view fileName);

}  // namespace engine
