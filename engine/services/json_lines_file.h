#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A log file of one JSON document per line, appended to and never rewritten. Lines wait in
// memory until Flush, which hands them to the system in one append. A failed write (disk full,
// folder gone) is logged with the file's path and the lines not written stay waiting for the
// next Flush, so nothing is lost; a line cut short by the failure is written again whole on a
// fresh line. A file that an earlier process left ending in a cut line gets its first new line
// on a line of its own too. Nothing is ever thrown.
class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& path() const { return path_; }
  void Append(std::string line) { pending_.push_back(std::move(line)); }
  bool Flush();
  size_t pendingCount() const { return pending_.size(); }

 private:
  std::filesystem::path path_;
  std::vector<std::string> pending_;
  bool endCutLine_ = false;   // the file ends in a partly written line
  bool tailChecked_ = false;  // the end of the file as found at the first flush was looked at
};

}  // namespace engine
