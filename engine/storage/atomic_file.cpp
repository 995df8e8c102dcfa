#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ErrnoText(int code) {
  return std::generic_category().message(code);
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

struct TemporaryFile {
  int fd = -1;
  fs::path path;
  int error = 0;
};

// Opens a new temporary file beside `target`. The name carries the process id and a counter, and
// O_EXCL makes a clash with a leftover of an earlier crash move on to the next name.
TemporaryFile CreateTemporaryFile(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  constexpr int kAttempts = 100;
  TemporaryFile temp;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temp.path = FolderOf(target) / ("." + target.filename().string() + ".tmp." +
                                    std::to_string(getpid()) + "." + std::to_string(counter++));
    temp.fd = open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (temp.fd >= 0) return temp;
    temp.error = errno;
    if (temp.error != EEXIST) break;
  }
  return temp;
}

// Returns 0 or the errno of the failed write.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

// Returns 0 or the errno of the failed step.
int FlushFolder(const fs::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int error = 0;
  // Some file systems cannot flush a folder and say so with EINVAL; there is nothing more to do.
  if (fsync(fd) != 0 && errno != EINVAL) error = errno;
  close(fd);
  return error;
}

}  // namespace

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  TemporaryFile temp = CreateTemporaryFile(path);
  if (temp.fd < 0) {
    return Status::Failure("cannot write " + path.string() +
                           ": cannot create a temporary file in " + FolderOf(path).string() + ": " +
                           ErrnoText(temp.error));
  }

  std::string step = "write";
  int error = WriteAll(temp.fd, bytes);
  if (error == 0 && fsync(temp.fd) != 0) {
    error = errno;
    step = "flush";
  }
  if (close(temp.fd) != 0 && error == 0) {
    error = errno;
    step = "close";
  }
  if (error == 0 && rename(temp.path.c_str(), path.c_str()) != 0) {
    error = errno;
    step = "rename the temporary file over";
  }
  if (error != 0) {
    unlink(temp.path.c_str());
    return Status::Failure("cannot write " + path.string() + ": " + step + " failed (" +
                           ErrnoText(error) + "); the previous file is unchanged");
  }

  error = FlushFolder(FolderOf(path));
  if (error != 0) {
    return Status::Failure("wrote " + path.string() + " but could not flush its folder (" +
                           ErrnoText(error) + "); the new content may not survive a power loss");
  }
  return {};
}

Result<std::optional<std::string>> ReadFileIfExists(const fs::path& path) {
  using Content = Result<std::optional<std::string>>;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Content(std::nullopt);
    return Content::Failure("cannot read " + path.string() + ": " + ErrnoText(errno));
  }
  std::string content;
  char buffer[16 * 1024];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      int error = errno;
      close(fd);
      return Content::Failure("cannot read " + path.string() + ": " + ErrnoText(error));
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return Content(std::move(content));
}

Result<std::string> ReadFile(const fs::path& path) {
  Result<std::optional<std::string>> content = ReadFileIfExists(path);
  if (!content) return Result<std::string>::Failure(content.error());
  if (!content.value()) {
    return Result<std::string>::Failure("cannot read " + path.string() +
                                        ": the file does not exist");
  }
  return std::move(*content.value());
}

}  // namespace engine
