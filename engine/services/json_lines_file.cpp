/*
 * Joins the waiting lines into one buffer, appends it to the file and works out from the byte
 * count which lines got through. The first flush also looks at how the file ends, and endCutLine_
 * carries the need for a leading line end from one flush to the next.
 */
#include "engine/services/json_lines_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {

namespace {

// True when the file exists, is not empty and its last byte is not a line end.
bool EndsInCutLine(int fd) {
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size <= 0) return false;
  char last = '\n';
  return ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
}

}  // namespace

bool JsonLinesFile::Flush() {
  if (pending_.empty()) return true;
  if (!tailChecked_) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      endCutLine_ = endCutLine_ || EndsInCutLine(fd);
      ::close(fd);
    }
    tailChecked_ = true;
  }
  std::string bytes = endCutLine_ ? "\n" : "";
  const size_t prefix = bytes.size();
  for (const std::string& line : pending_)
    bytes += line + "\n";

  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("cannot open " + path_.string() + " to append: " + std::strerror(errno));
    return false;
  }
  size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing sets no errno, so it is reported as a full disk.
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<size_t>(n);
  }
  ::close(fd);
  if (written > 0) NotifyStorageChanged();
  if (written == bytes.size()) {
    pending_.clear();
    endCutLine_ = false;
    return true;
  }

  LogError("cannot append to " + path_.string() + ": " + std::strerror(error));
  // Not even the leading line end was written, so endCutLine_ must stay set.
  if (written < prefix) return false;
  size_t done = prefix;
  size_t kept = 0;
  // Counts the lines written whole, line end included. With "ab" and "cd" waiting and 4 bytes
  // written, "ab" takes 3 and is dropped, while "cd" stays and the extra byte marks a cut line.
  while (kept < pending_.size() && done + pending_[kept].size() + 1 <= written)
    done += pending_[kept++].size() + 1;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(kept));
  endCutLine_ = written > done;
  return false;
}

}  // namespace engine
