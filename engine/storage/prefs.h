#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/result.h"

namespace engine {

inline constexpr std::string_view kPreferenceFileName = "prefs.json";

// The platform's persistent key-value store of 32-bit integers, 32-bit floats and strings, kept
// in prefs.json inside the data folder. Changes live in memory until Save(); nothing is written
// on set or on destruction, so unsaved changes are lost when the store goes away, as on a phone
// that kills the app. Every value keeps its type: reading a key stored with another type, like a
// missing key, gives the caller's default. Floats are stored so that they read back bit for bit,
// infinities and NaN included. Strings are stored as UTF-8; bytes that are not valid UTF-8 are
// saved as U+FFFD.
//
// A prefs.json that cannot be understood is moved aside to prefs.json.corrupt (or .corrupt.1,
// .corrupt.2, ... when taken), a warning names the file and the bad member, and the store starts
// empty. When the file cannot be read or moved aside, the store starts empty and Save() refuses
// to write over it, so the old preferences stay recoverable. Not thread-safe.
class PreferenceStore {
 public:
  explicit PreferenceStore(const std::filesystem::path& dataFolder);

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes prefs.json atomically when something changed since the last successful save.
  Status Save();

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;

  void Set(std::string_view key, Value value);
  void Load();

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool changed_ = false;
  // Why Save() must not overwrite the file on disk; empty when it may.
  std::string saveRefusal_;
};

}  // namespace engine
