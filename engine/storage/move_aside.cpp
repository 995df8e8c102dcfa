/*
 * Renames a file to the first free suffixed name, trying at most 10000 candidates, and tells the
 * storage listener once the rename has succeeded.
 */
#include "engine/storage/move_aside.h"

#include <string>
#include <system_error>

#include "engine/storage/atomic_file.h"

namespace engine {

namespace fs = std::filesystem;

Result<fs::path> MoveAside(const fs::path& file, std::string_view suffix) {
  constexpr int kMaxCopies = 10000;
  for (int copy = 0; copy < kMaxCopies; ++copy) {
    fs::path candidate = file;
    candidate += std::string(suffix);
    if (copy > 0) candidate += "." + std::to_string(copy);
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as taken; rename would
    // otherwise replace it.
    if (fs::exists(fs::symlink_status(candidate, error))) continue;
    fs::rename(file, candidate, error);
    if (error) {
      return Result<fs::path>::Failure("cannot move it to " + candidate.string() + ": " +
                                       error.message());
    }
    NotifyStorageChanged();
    return candidate;
  }
  return Result<fs::path>::Failure("cannot move it aside: " + std::to_string(kMaxCopies) + " " +
                                   std::string(suffix) + " copies already exist");
}

}  // namespace engine
