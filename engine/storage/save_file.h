#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Appended by the game to the per-key save file names ("data/" + key + extension).
inline constexpr std::string_view kSaveFileExtension = ".json";

// The save-file library: ints, bools and whole records stored under keys in JSON files inside the
// data folder. `path` is relative to the data folder ("data/ShotgunIsOpen.json"); absolute paths
// and paths with ".." are refused and nothing is written. Several keys may share one file, which
// holds one object: {"<key>": {"int": n} | {"bool": b} | {"record": {...}}}. Parent folders are
// created on save. Every write replaces the file atomically, so a failed save leaves the old file
// intact; saving the value a key already holds writes nothing. A file that cannot be understood is
// moved aside to <file>.corrupt (or .corrupt.1, ...) the first time it is read, with a warning: its
// data stays recoverable by hand, the read that found it fails, and the key can be saved anew. Only
// when it cannot be moved is it left in place and never written over. Files that are not regular
// files (a FIFO, a device, a folder) are errors and are left alone. Every error names the file (as
// the caller gave it) and the key.
class SaveFiles {
 public:
  explicit SaveFiles(std::filesystem::path dataFolder);

  Status SaveInt(std::string_view key, int32_t value, std::string_view path);
  Status SaveBool(std::string_view key, bool value, std::string_view path);
  // A record is a JSON object; its numbers must be finite, its strings valid UTF-8.
  Status SaveRecord(std::string_view key, const nlohmann::json& record, std::string_view path);

  // Fail when the file or the key is missing, the file is corrupt (it is then moved aside), or
  // the key holds another type.
  Result<int32_t> LoadInt(std::string_view key, std::string_view path) const;
  Result<bool> LoadBool(std::string_view key, std::string_view path) const;
  Result<nlohmann::json> LoadRecord(std::string_view key, std::string_view path) const;

  // A missing file or key gives the default; a corrupt file or another type is still an error.
  Result<int32_t> LoadInt(std::string_view key, std::string_view path, int32_t defaultValue) const;
  Result<bool> LoadBool(std::string_view key, std::string_view path, bool defaultValue) const;
  Result<nlohmann::json> LoadRecord(std::string_view key, std::string_view path,
                                    const nlohmann::json& defaultValue) const;

  // False also when the file is missing or corrupt; a corrupt file is logged as a warning.
  bool KeyExists(std::string_view key, std::string_view path) const;

  // Moves the file to the first free name of <file> + suffix (+ ".1", ...), keeping its data for
  // a person to recover; returns the new path, or an empty path when there was no file.
  Result<std::filesystem::path> SetAside(std::string_view path, std::string_view suffix);
  // Whether a regular file is stored at `path`, whatever it holds.
  bool FileExists(std::string_view path) const;

  // Deleting a key that is not there, or from a file that is not there, succeeds.
  Status DeleteKey(std::string_view key, std::string_view path);
  // Deleting a file that is not there succeeds; a folder in its place is an error.
  Status DeleteFile(std::string_view path);

  const std::filesystem::path& DataFolder() const { return folder_; }

 private:
  struct Contents {
    std::filesystem::path file;
    bool exists = false;
    nlohmann::json members = nlohmann::json::object();
    // Set when the file was corrupt and has just been moved aside: what was wrong, where it went.
    std::string setAside;
  };

  Result<Contents> Read(std::string_view key, std::string_view path) const;
  Result<nlohmann::json> LoadValue(std::string_view key, std::string_view path,
                                   std::string_view type,
                                   const std::optional<nlohmann::json>& defaultValue) const;
  Status Store(std::string_view key, nlohmann::json entry, std::string_view path);
  Status Write(std::string_view key, std::string_view path, const Contents& contents);

  std::filesystem::path folder_;
};

}  // namespace engine
