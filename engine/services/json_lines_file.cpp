#include "engine/services/json_lines_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

bool JsonLinesFile::Flush() {
  if (pending_.empty()) return true;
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
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    written += static_cast<size_t>(n);
  }
  ::close(fd);
  if (written == bytes.size()) {
    pending_.clear();
    endCutLine_ = false;
    return true;
  }

  LogError("cannot append to " + path_.string() + ": " + std::strerror(error));
  if (written < prefix) return false;
  size_t done = prefix;
  size_t kept = 0;
  while (kept < pending_.size() && done + pending_[kept].size() + 1 <= written)
    done += pending_[kept++].size() + 1;
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(kept));
  endCutLine_ = written > done;
  return false;
}

}  // namespace engine
