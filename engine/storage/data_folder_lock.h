#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/result.h"

namespace engine {

// Keeps a second game process out of a data folder while this one uses it: two processes saving
// the same preferences would overwrite each other's progress. The lock is an advisory lock on
// ".lock" in the folder (it records the holder's process id) and ends with this object or with
// the process, however it ends. Holding it also makes it safe to delete the temporary files that
// interrupted writes of earlier runs left behind, which Acquire does.
//
// A folder where the lock file cannot be created (read-only media) is used without a lock: nothing
// can be written there, so there is nothing to guard.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  // Fails when another process holds the folder, naming the folder and that process.
  static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Deletes the leftovers of interrupted atomic writes in `folder` and its subfolders; returns how
// many went. Call only while holding the folder's lock.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace engine
