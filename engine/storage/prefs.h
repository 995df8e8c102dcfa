#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/result.h"

namespace engine {

inline constexpr std::string_view kPreferenceFileName = "prefs.json";

// The platform's persistent key-value store of 32-bit integers, 32-bit floats and strings, kept
// in prefs.json inside the data folder. Changes live in memory until Save(); nothing is written
// on set or on destruction, so unsaved changes are lost when the store goes away, as on a phone
// that kills the app. Every value keeps its type. A number stored as the other kind (an int where
// a float is read, a whole float where an int is read) reads as that number, with a warning
// naming the key, so a hand-edited or older file loses nothing; a value that has no such reading
// (text for a number, a fraction or a number beyond 32 bits for an int) gives the caller's
// default, also with a warning. A missing key gives the default silently. Floats are stored so that
// they read back bit for bit, infinities and NaN included. Strings are stored as UTF-8; bytes that
// are not valid UTF-8 are saved as U+FFFD.
//
// An entry that does not decode (an unknown type, a fraction stored as an int, an empty object)
// is skipped with a warning naming it, and the other entries load; a copy of the file as it was
// is kept as prefs.json.corrupt (or .corrupt.1, .corrupt.2, ... when taken). A prefs.json that
// cannot be understood at all (not JSON, not an object) is moved aside to that name, a warning
// says why, and the store starts empty. When the file cannot be read or moved aside, the store
// starts empty and Save() refuses to write over it, so the old preferences stay recoverable. Not
// thread-safe.
class PreferenceStore {
 public:
  // How the file on disk was found at start: a missing or lost file starts an empty store.
  enum class Origin { Loaded, NoFile, MovedAsideCorrupt, Unreadable };

  explicit PreferenceStore(const std::filesystem::path& dataFolder);

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  bool HasKey(std::string_view key) const;
  bool IsEmpty() const { return values_.empty(); }
  // The file held the key, but its entry did not decode and was skipped; false once it is set.
  bool WasSkipped(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes prefs.json atomically when something changed since the last successful save.
  Status Save();

  // Copies prefs.json as it is on disk to the first free name of prefs.json + suffix, for a
  // person to recover what a reset is about to replace; an empty path when there is no file.
  Result<std::filesystem::path> KeepCopy(std::string_view suffix) const;

  const std::filesystem::path& FilePath() const { return file_; }
  Origin origin() const { return origin_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Set(std::string_view key, Value value);
  void Load();
  void KeepDamagedCopy(const std::string& text, const std::vector<std::string>& skipped);
  // Logs once per key that it holds another type than the one read.
  void WarnOtherType(std::string_view key, std::string_view read, std::string_view outcome) const;

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  mutable std::set<std::string, std::less<>> warnedKeys_;
  std::set<std::string, std::less<>> skippedKeys_;
  bool changed_ = false;
  Origin origin_ = Origin::NoFile;
  // Why Save() must not overwrite the file on disk; empty when it may.
  std::string saveRefusal_;
};

}  // namespace engine
