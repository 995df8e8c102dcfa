/*
 * Both operations look for an unused name beside the given file and then fill it, one by renaming
 * the file there and the other by writing the caller's bytes through WriteFileAtomically.
 */
#include "engine/storage/move_aside.h"

#include <string>
#include <system_error>

#include "engine/storage/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

Result<fs::path> FreeName(const fs::path& file, std::string_view suffix) {
  constexpr int kMaxCopies = 10000;
  for (int copy = 0; copy < kMaxCopies; ++copy) {
    fs::path candidate = file;
    candidate += std::string(suffix);
    if (copy > 0) candidate += "." + std::to_string(copy);
    std::error_code error;
    // The name itself is examined, not a link's target, so a dangling link also counts as taken.
    // With a.json.corrupt and a.json.corrupt.1 on disk, copy reaches 2 and a.json.corrupt.2 is
    // chosen.
    if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
  }
  return Result<fs::path>::Failure("cannot set it aside: " + std::to_string(kMaxCopies) + " " +
                                   std::string(suffix) + " copies already exist");
}

}  // namespace

Result<fs::path> MoveAside(const fs::path& file, std::string_view suffix) {
  Result<fs::path> candidate = FreeName(file, suffix);
  if (!candidate) return candidate;
  std::error_code error;
  fs::rename(file, candidate.value(), error);
  if (error) {
    return Result<fs::path>::Failure("cannot move it to " + candidate.value().string() + ": " +
                                     error.message());
  }
  // The rename does not go through WriteFileAtomically, so the listener has to be told here.
  NotifyStorageChanged();
  return candidate;
}

Result<fs::path> CopyAside(const fs::path& file, std::string_view suffix,
                           std::string_view contents) {
  Result<fs::path> candidate = FreeName(file, suffix);
  if (!candidate) return candidate;
  Status written = WriteFileAtomically(candidate.value(), contents);
  if (!written) return Result<fs::path>::Failure("cannot keep a copy: " + written.error());
  return candidate;
}

}  // namespace engine
