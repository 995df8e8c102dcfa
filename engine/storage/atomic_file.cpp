#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

StorageChangeListener storageChangeListener = nullptr;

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

// Where a write to `path` lands: the final target of a chain of symbolic links (relative links
// count from the link's folder), or `path` itself.
Result<fs::path> FollowLinks(const fs::path& path) {
  constexpr int kMaxLinks = 40;
  fs::path at = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    fs::path target = fs::read_symlink(at, error);
    if (error) {
      return Result<fs::path>::Failure("cannot write " + path.string() + ": cannot read link " +
                                       at.string() + ": " + error.message());
    }
    at = target.is_absolute() ? target : FolderOf(at) / target;
  }
  return Result<fs::path>::Failure("cannot write " + path.string() + ": more than " +
                                   std::to_string(kMaxLinks) + " symbolic links in a row");
}

bool IsDeviceOrFifo(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  return S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) || S_ISFIFO(info.st_mode);
}

// A device or FIFO takes the bytes as they are; renaming a file over it would destroy it. The
// open does not wait for a FIFO's reader: with none, the write fails at once.
Status WriteDirectly(const fs::path& shown, const fs::path& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (error == ENXIO)
      return Status::Failure("cannot write " + shown.string() + ": nothing reads the FIFO");
    return Status::Failure("cannot write " + shown.string() + ": " + ErrnoText(error));
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  int error = WriteAll(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0)
    return Status::Failure("cannot write " + shown.string() + ": " + ErrnoText(error));
  return {};
}

Status ReplaceFile(const fs::path& shown, const fs::path& path, std::string_view bytes) {
  TemporaryFile temp = CreateTemporaryFile(path);
  if (temp.fd < 0) {
    return Status::Failure("cannot write " + shown.string() +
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
    return Status::Failure("cannot write " + shown.string() + ": " + step + " failed (" +
                           ErrnoText(error) + "); the previous file is unchanged");
  }

  error = FlushFolder(FolderOf(path));
  if (error != 0) {
    return Status::Failure("wrote " + shown.string() + " but could not flush its folder (" +
                           ErrnoText(error) + "); the new content may not survive a power loss");
  }
  return {};
}

using Content = Result<std::optional<std::string>>;

// Appends what `fd` holds to `content`; returns 0 or the errno of the failed read, and sets
// `tooLarge` (stopping there) once more than `maxBytes` would be held.
int ReadAll(int fd, std::string& content, size_t maxBytes, bool& tooLarge) {
  char buffer[16 * 1024];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (content.size() + static_cast<size_t>(got) > maxBytes) {
      tooLarge = true;
      return 0;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
}

std::string TooLarge(const fs::path& path, size_t maxBytes) {
  return "cannot read " + path.string() + ": it holds more than " + std::to_string(maxBytes) +
         " bytes";
}

}  // namespace

void SetStorageChangeListener(StorageChangeListener listener) {
  storageChangeListener = listener;
}

void NotifyStorageChanged() {
  if (storageChangeListener) storageChangeListener();
}

Status WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  // The kernel follows every kind of link here, /dev/stdout's /proc links too.
  if (IsDeviceOrFifo(path)) return WriteDirectly(path, path, bytes);
  Result<fs::path> target = FollowLinks(path);
  if (!target) return Status::Failure(target.error());
  Status replaced = ReplaceFile(path, target.value(), bytes);
  // A failed flush of the folder still leaves the new content in place.
  if (replaced.ok() || fs::exists(target.value())) NotifyStorageChanged();
  return replaced;
}

Result<std::optional<std::string>> ReadFileIfExists(const fs::path& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return Content(std::nullopt);
    return Content::Failure("cannot read " + path.string() + ": " + ErrnoText(errno));
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return Content::Failure("cannot read " + path.string() + ": it is not a regular file");
  }
  if (static_cast<uint64_t>(info.st_size) > kMaxDataFileBytes) {
    close(fd);
    return Content::Failure(TooLarge(path, kMaxDataFileBytes));
  }
  std::string content;
  bool tooLarge = false;
  int error = ReadAll(fd, content, kMaxDataFileBytes, tooLarge);
  close(fd);
  if (error != 0) return Content::Failure("cannot read " + path.string() + ": " + ErrnoText(error));
  if (tooLarge) return Content::Failure(TooLarge(path, kMaxDataFileBytes));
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

Result<std::string> ReadStreamBounded(const fs::path& path, size_t maxBytes) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return Result<std::string>::Failure("cannot read " + path.string() + ": " + ErrnoText(errno));
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return Result<std::string>::Failure("cannot read " + path.string() + ": it is a folder");
  }
  std::string content;
  bool tooLarge = false;
  int error = ReadAll(fd, content, maxBytes, tooLarge);
  close(fd);
  if (error != 0)
    return Result<std::string>::Failure("cannot read " + path.string() + ": " + ErrnoText(error));
  if (tooLarge) return Result<std::string>::Failure(TooLarge(path, maxBytes));
  return content;
}

bool IsLeftoverTemporaryFile(std::string_view name) {
  if (name.size() < 2 || name.front() != '.') return false;
  const size_t tmp = name.rfind(".tmp.");
  if (tmp == std::string_view::npos || tmp == 0) return false;
  std::string_view numbers = name.substr(tmp + 5);
  const size_t dot = numbers.find('.');
  if (dot == std::string_view::npos) return false;
  auto allDigits = [](std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
  };
  return allDigits(numbers.substr(0, dot)) && allDigits(numbers.substr(dot + 1));
}

}  // namespace engine
