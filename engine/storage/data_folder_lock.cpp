/*
 * Guards a data folder with an flock on its lock file, held for as long as the descriptor in the
 * object stays open. Acquire tries the lock without waiting, and only the winner records its
 * process id and sweeps up temporary files, because before that point another process could still
 * be writing them. A loser reads the recorded id back for its error message.
 */
#include "engine/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The id serves the message only: "123\n" gives "game process 123", and an empty or unreadable
// file gives the general wording.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  ssize_t got = pread(fd, buffer, sizeof buffer - 1, 0);
  std::string pid = got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
    pid.pop_back();
  return pid.empty() ? "another game process" : "game process " + pid;
}

void RecordHolder(int fd) {
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied first, since "42\n" written over "12345\n" would leave "42\n45\n". A failure is
  // ignored because the lock does not depend on the text.
  if (ftruncate(fd, 0) != 0) return;
  if (pwrite(fd, pid.data(), pid.size(), 0) < 0) return;
}

}  // namespace

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const fs::path& folder) {
  using Acquired = Result<std::unique_ptr<DataFolderLock>>;
  const fs::path file = folder / kFileName;
  int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  bool writable = fd >= 0;
  // flock also works on a read-only descriptor, so a lock file that exists but cannot be written
  // still guards the folder.
  if (fd < 0) fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    LogWarning("data folder " + folder.string() + " cannot hold a lock file (" +
               std::generic_category().message(errno) + "); using it without one");
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because the pread and close that follow may overwrite errno.
    const int error = errno;
    const std::string holder = HolderOf(fd);
    close(fd);
    if (error == EWOULDBLOCK)
      return Acquired::Failure("data folder " + folder.string() + " is in use by " + holder +
                               "; one game at a time may use a data folder");
    return Acquired::Failure("cannot lock data folder " + folder.string() + ": " +
                             std::generic_category().message(error));
  }
  if (writable) {
    RecordHolder(fd);
    if (int removed = RemoveLeftoverTemporaryFiles(folder); removed > 0)
      LogInfo("data folder " + folder.string() + ": removed " + std::to_string(removed) +
              " temporary files of interrupted writes");
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) close(fd_);
}

int RemoveLeftoverTemporaryFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code typeError;
    // is_regular_file follows links, so the second test is what leaves symbolic links alone.
    if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
    if (!IsLeftoverTemporaryFile(it->path().filename().string())) continue;
    if (fs::remove(it->path(), typeError)) ++removed;
  }
  return removed;
}

}  // namespace engine
