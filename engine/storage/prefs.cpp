/*
 * Loads a typed key-value map from a JSON file at construction, serves reads and edits from
 * memory, and writes the whole map back on Save(). An entry is stored as a one-member object whose
 * member name is the type, such as {"int": 5}; Encode and Decode are the two halves of that form.
 * Load decides what becomes of a damaged file and may fill saveRefusal_, which Save() checks
 * before anything else. An edit that alters the map raises changed_, and a successful write clears
 * it.
 */
#include "engine/storage/prefs.h"

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/json_int.h"
#include "engine/storage/move_aside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Values = std::map<std::string, std::variant<int32_t, float, std::string>, std::less<>>;

// Same stored bits: 0.0f and -0.0f differ, NaN equals itself.
bool SameValue(const Values::mapped_type& a, const Values::mapped_type& b) {
  // The types must match before the float branch, since std::get<float>(b) throws when b holds
  // another type.
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
  }
  return a == b;
}

// JSON numbers cannot hold infinities or NaN, so those are written as words. Finite floats are
// written as the double of the same value, which the JSON writer prints exactly.
json EncodeFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return static_cast<double>(value);
}

std::optional<float> DecodeFloat(const json& value) {
  if (value.is_string()) {
    const std::string& word = value.get_ref<const std::string&>();
    if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (word == "inf") return std::numeric_limits<float>::infinity();
    if (word == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
  }
  if (!value.is_number()) return std::nullopt;
  // Whole numbers are accepted too, so a hand-written {"float": 2} loads as 2.0f.
  double number = value.get<double>();
  // Checked before narrowing, because converting a double beyond the float range is undefined.
  // 1e39 is a valid double but is refused here.
  if (std::fabs(number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(number);
}

// The braces hold one pair that starts with a string, which the JSON library turns into an object:
// the int 7 becomes {"int": 7}.
json Encode(const Values::mapped_type& value) {
  if (const int32_t* number = std::get_if<int32_t>(&value)) return {{"int", *number}};
  if (const float* number = std::get_if<float>(&value)) return {{"float", EncodeFloat(*number)}};
  return {{"string", std::get<std::string>(value)}};
}

Result<Values::mapped_type> Decode(const json& entry) {
  using Decoded = Result<Values::mapped_type>;
  // The size check also guarantees that begin() below points at a member; an empty object stops
  // here.
  if (!entry.is_object() || entry.size() != 1) {
    return Decoded::Failure(
        "must be an object with exactly one member, \"int\", \"float\" or \"string\"");
  }
  const std::string& type = entry.begin().key();
  const json& value = entry.begin().value();
  if (type == "int") {
    if (std::optional<int32_t> number = Int32FromJson(value)) return Decoded(*number);
    return Decoded::Failure("\"int\" must be a whole number in the 32-bit range");
  }
  if (type == "float") {
    if (std::optional<float> number = DecodeFloat(value)) return Decoded(*number);
    return Decoded::Failure(
        "\"float\" must be a number in the 32-bit float range, or \"nan\", "
        "\"inf\" or \"-inf\"");
  }
  if (type == "string") {
    if (value.is_string()) return Decoded(value.get<std::string>());
    return Decoded::Failure("\"string\" must be a string");
  }
  return Decoded::Failure("has unknown type \"" + type +
                          "\"; expected \"int\", \"float\" or \"string\"");
}

// The entries of a document that is a JSON object; those that do not decode are skipped, each
// named with what is wrong with it.
struct Parsed {
  Values values;
  // Ready-made messages for the log, while skippedKeys holds the plain keys that WasSkipped looks
  // up.
  std::vector<std::string> skipped;
  std::set<std::string, std::less<>> skippedKeys;
};

// Fails only when the document as a whole is unusable. A bad entry is recorded in the result and
// the loop goes on.
Result<Parsed> Parse(const std::string& text) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& error) {
    // Whatever the parser throws (bad syntax, a number beyond a double) means the same thing.
    return Result<Parsed>::Failure(std::string("is not valid JSON: ") + error.what());
  }
  if (!document.is_object()) {
    return Result<Parsed>::Failure("member \"\" (the whole file) must be a JSON object");
  }
  Parsed parsed;
  for (const auto& [key, entry] : document.items()) {
    Result<Values::mapped_type> value = Decode(entry);
    if (!value) {
      // The pointer form escapes special characters, so the key a/b is reported as /a~1b.
      std::string pointer = (json::json_pointer() / key).to_string();
      parsed.skipped.push_back("member \"" + pointer + "\" " + value.error());
      parsed.skippedKeys.insert(key);
      continue;
    }
    parsed.values.emplace(key, std::move(value).value());
  }
  return parsed;
}

const char* KindName(const Values::mapped_type& value) {
  if (std::holds_alternative<int32_t>(value)) return "an int";
  if (std::holds_alternative<float>(value)) return "a float";
  return "a string";
}

}  // namespace

PreferenceStore::PreferenceStore(const fs::path& dataFolder)
    : file_(dataFolder / kPreferenceFileName) {
  Load();
}

// Runs once, from the constructor, and reports problems through origin_, saveRefusal_ and the log
// rather than to the caller. The two paths that leave an unusable file in place set saveRefusal_;
// the others leave it empty, so Save() may write.
void PreferenceStore::Load() {
  Result<std::optional<std::string>> text = ReadFileIfExists(file_);
  if (!text) {
    saveRefusal_ =
        "preferences were not loaded (" + text.error() + "); not saving over " + file_.string();
    LogError(saveRefusal_);
    origin_ = Origin::Unreadable;
    return;
  }
  // With no file, origin_ keeps its initial NoFile.
  if (!text.value()) return;

  Result<Parsed> parsed = Parse(*text.value());
  if (parsed) {
    values_ = std::move(parsed.value().values);
    skippedKeys_ = std::move(parsed.value().skippedKeys);
    origin_ = Origin::Loaded;
    // The copy is taken from the text that was just parsed, and before any Save() can replace the
    // file with one that lacks the skipped entries. changed_ stays false, so loading alone does
    // not cause a rewrite.
    if (!parsed.value().skipped.empty()) KeepDamagedCopy(*text.value(), parsed.value().skipped);
    return;
  }
  // A successful move frees the name, so a later Save() creates a new prefs.json instead of
  // replacing the damaged one.
  Result<fs::path> aside = MoveAside(file_, ".corrupt");
  if (!aside) {
    saveRefusal_ = "preferences file " + file_.string() + " is corrupt (" + parsed.error() +
                   ") and " + aside.error() + "; not saving over it";
    LogError(saveRefusal_);
    origin_ = Origin::Unreadable;
    return;
  }
  origin_ = Origin::MovedAsideCorrupt;
  LogWarning("preferences file " + file_.string() + " is corrupt: " + parsed.error() +
             "; kept it as " + aside.value().string() + " and started with empty preferences");
}

void PreferenceStore::KeepDamagedCopy(const std::string& text,
                                      const std::vector<std::string>& skipped) {
  // Copied once, before the loop, so that all the warnings name the same copy. If copying fails,
  // the warnings carry the reason and the loaded entries stay in use.
  Result<fs::path> copy = CopyAside(file_, ".corrupt", text);
  const std::string kept = copy ? "kept a copy of the file as " + copy.value().string()
                                : "no copy of the file was kept (" + copy.error() + ")";
  for (const std::string& problem : skipped) {
    LogWarning("preferences file " + file_.string() + ": skipped " + problem +
               "; the other entries are loaded; " + kept);
  }
}

Result<fs::path> PreferenceStore::KeepCopy(std::string_view suffix) const {
  // Read from disk again rather than built from values_, so unsaved edits are not in the copy.
  Result<std::optional<std::string>> text = ReadFileIfExists(file_);
  if (!text) return Result<fs::path>::Failure(text.error());
  if (!text.value()) return fs::path();
  return CopyAside(file_, suffix, *text.value());
}

// Setting a value that is already stored leaves changed_ as it was, which lets Save() skip the
// write. The type counts as part of the value: with the int 5 stored, setting the int 5 does
// nothing, but setting the float 5 replaces it.
void PreferenceStore::Set(std::string_view key, Value value) {
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else if (!SameValue(found->second, value)) {
    found->second = std::move(value);
  } else {
    return;
  }
  changed_ = true;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// The key must be present in values_, since the lookup below is dereferenced without a check. A
// key that has warned stays in warnedKeys_ even if it is set again later, so a getter called every
// frame does not flood the log.
void PreferenceStore::WarnOtherType(std::string_view key, std::string_view read,
                                    std::string_view outcome) const {
  if (!warnedKeys_.emplace(key).second) return;
  const Value& stored = values_.find(key)->second;
  LogWarning("preferences file " + file_.string() + ": key \"" + std::string(key) + "\" holds " +
             KindName(stored) + " where " + std::string(read) + " is read; " +
             std::string(outcome));
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  if (const int32_t* value = std::get_if<int32_t>(&found->second)) return *value;
  if (const float* number = std::get_if<float>(&found->second)) {
    // A double holds both the float and the int limits exactly. Compared as a float, the upper
    // limit 2147483647 would round up to 2147483648 and let that value through to a cast that is
    // undefined for it. So 3.0f reads as 3, while 2.5f and 2147483648.0f give the default.
    const double whole = static_cast<double>(*number);
    if (std::isfinite(whole) && std::trunc(whole) == whole &&
        whole >= std::numeric_limits<int32_t>::min() &&
        whole <= std::numeric_limits<int32_t>::max()) {
      WarnOtherType(key, "an int", "using its whole value");
      return static_cast<int32_t>(whole);
    }
  }
  WarnOtherType(key, "an int", "using the default " + std::to_string(defaultValue));
  return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  if (const float* value = std::get_if<float>(&found->second)) return *value;
  if (const int32_t* number = std::get_if<int32_t>(&found->second)) {
    WarnOtherType(key, "a float", "using its value");
    // A float has 24 bits of precision, so large ints may round: 16777217 reads as 16777216.
    return static_cast<float>(*number);
  }
  WarnOtherType(key, "a float", "using the default");
  return defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::string(defaultValue);
  if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
  // Numbers are not turned into text; a stored int or float gives the default here.
  WarnOtherType(key, "a string", "using the default");
  return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.contains(key);
}

bool PreferenceStore::WasSkipped(std::string_view key) const {
  // skippedKeys_ does not change after loading, so the second test is what hides a key that has
  // been set since.
  return skippedKeys_.contains(key) && !values_.contains(key);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto found = values_.find(key);
  // Deleting an absent key leaves changed_ alone and so does not cause a write.
  if (found == values_.end()) return;
  values_.erase(found);
  changed_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  changed_ = true;
}

Status PreferenceStore::Save() {
  // Tested before changed_, so a store that must not save reports it even when there is nothing to
  // write.
  if (!saveRefusal_.empty()) return Status::Failure(saveRefusal_);
  if (!changed_) return {};
  // The document is built from values_ alone. Entries skipped at load therefore vanish from
  // prefs.json with the first successful write.
  json document = json::object();
  for (const auto& [key, value] : values_)
    document[key] = Encode(value);
  // Without the replace handler, dump throws on a string that is not valid UTF-8.
  std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  Status written = WriteFileAtomically(file_, text);
  if (!written) return Status::Failure("cannot save preferences: " + written.error());
  // Cleared only after the write succeeded, so a failed save can be tried again.
  changed_ = false;
  return {};
}

}  // namespace engine
