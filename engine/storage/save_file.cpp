/*
 * Keeps typed values under string keys in JSON files inside one data folder, without a cache: a
 * load reads and checks the whole file, and a save or key deletion reads it, changes one member
 * and writes everything back. These operations start with Read, which resolves the path, parses
 * the file and moves a corrupt one aside. The Contents it returns carries the resolved path and
 * the members on to Write. An entry is a one-member object named after its type, such as {"bool":
 * true}, and a load must ask for that same type.
 */
#include "engine/storage/save_file.h"

#include <cmath>
#include <system_error>

#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/json_int.h"
#include "engine/storage/move_aside.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Where(std::string_view path, std::string_view key) {
  return "save file \"" + std::string(path) + "\", key \"" + std::string(key) + "\"";
}

// Stored types reach this only after EntryProblem has accepted them, so what is neither int nor
// bool is a record.
std::string TypeName(std::string_view type) {
  if (type == "int") return "an int";
  if (type == "bool") return "a bool";
  return "a record";
}

// What is wrong with one stored entry, or nothing when it is one of the three forms.
std::optional<std::string> EntryProblem(const json& entry) {
  // Also guarantees that begin() below, and later in LoadValue, has a member to point at.
  if (!entry.is_object() || entry.size() != 1) {
    return "must be an object with exactly one member, \"int\", \"bool\" or \"record\"";
  }
  const std::string& type = entry.begin().key();
  const json& value = entry.begin().value();
  if (type == "int") {
    // The range is checked here so that LoadInt can convert the value without losing bits.
    if (Int32FromJson(value)) return std::nullopt;
    return "\"int\" must be a whole number in the 32-bit range";
  }
  if (type == "bool") {
    if (value.is_boolean()) return std::nullopt;
    return "\"bool\" must be true or false";
  }
  if (type == "record") {
    if (value.is_object()) return std::nullopt;
    return "\"record\" must be a JSON object";
  }
  return "has unknown type \"" + type + "\"; expected \"int\", \"bool\" or \"record\"";
}

// JSON has no infinities or NaN; the writer would turn them into null and the value would not
// load back, so they are refused before anything is written.
std::optional<std::string> FindNonFinite(const json& value, const json::json_pointer& at) {
  // The pointer grows with each level of the recursion, so an infinity in {"hero": {"speed": ...}}
  // is reported as /hero/speed, and one in the third element of an array "path" as /path/2. The
  // first one found ends the search.
  if (value.is_number_float() && !std::isfinite(value.get<double>())) return at.to_string();
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (std::optional<std::string> bad = FindNonFinite(it.value(), at / it.key())) return bad;
    }
  }
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) {
      if (std::optional<std::string> bad = FindNonFinite(value[i], at / i)) return bad;
    }
  }
  return std::nullopt;
}

// Parses a save file into its members; what is wrong with it, or nothing.
std::optional<std::string> ParseMembers(const std::string& text, json& members) {
  try {
    members = json::parse(text);
  } catch (const json::exception& error) {
    // Bad syntax and numbers beyond a double alike.
    return std::string("not valid JSON: ") + error.what();
  }
  if (!members.is_object()) return std::string("the whole file must be a JSON object");
  for (auto it = members.begin(); it != members.end(); ++it) {
    // A single bad entry makes the whole file count as corrupt, unlike the preferences, which skip
    // the entry. By then members already holds the parsed document, so callers must not use it
    // when a problem is returned.
    if (std::optional<std::string> problem = EntryProblem(it.value())) {
      std::string pointer = (json::json_pointer() / it.key()).to_string();
      return "member \"" + pointer + "\" " + *problem;
    }
  }
  return std::nullopt;
}

Result<fs::path> ResolveFile(const fs::path& folder, std::string_view path) {
  Result<fs::path> file = ResolveInside(folder, path);
  // A path that ends in a slash, such as "slots/", stays inside the folder but has no file name.
  if (file && !file.value().has_filename()) {
    return Result<fs::path>::Failure("path \"" + std::string(path) +
                                     "\" names a folder, not a file");
  }
  return file;
}

}  // namespace

SaveFiles::SaveFiles(fs::path dataFolder) : folder_(std::move(dataFolder)) {}

// Gives one of four outcomes: a failure, a missing file, a good file with exists set, or a corrupt
// file that was moved away, with setAside holding the message. Although const, it can rename a
// file on disk, even when called for a load.
Result<SaveFiles::Contents> SaveFiles::Read(std::string_view key, std::string_view path) const {
  Result<fs::path> file = ResolveFile(folder_, path);
  if (!file) return Result<Contents>::Failure("key \"" + std::string(key) + "\": " + file.error());

  Contents contents;
  // Filled in before the file is read, because Write needs the path even when the file does not
  // exist yet.
  contents.file = file.value();
  Result<std::optional<std::string>> text = ReadFileIfExists(contents.file);
  if (!text) return Result<Contents>::Failure(Where(path, key) + ": " + text.error());
  if (!text.value()) return contents;

  std::optional<std::string> problem = ParseMembers(*text.value(), contents.members);
  if (!problem) {
    contents.exists = true;
    return contents;
  }
  std::string corrupt = Where(path, key) + ": the file is corrupt: " + *problem;
  Result<fs::path> aside = MoveAside(contents.file, ".corrupt");
  // Failing here keeps Store from writing over a corrupt file that could not be moved away.
  if (!aside) return Result<Contents>::Failure(corrupt + "; " + aside.error());
  // Drops what the parser left behind; otherwise Store would write the rejected entries into the
  // new file.
  contents.members = json::object();
  contents.setAside = corrupt + "; kept it as " + aside.value().string();
  LogWarning(contents.setAside);
  return contents;
}

// The default stands in only for a missing file or a missing key. A corrupt file or an entry of
// another type is a failure even when a default is given, so that damage is not mistaken for a
// fresh start.
Result<json> SaveFiles::LoadValue(std::string_view key, std::string_view path,
                                  std::string_view type,
                                  const std::optional<json>& defaultValue) const {
  Result<Contents> contents = Read(key, path);
  if (!contents) return Result<json>::Failure(contents.error());
  // Only the load that finds the corruption fails this way. The file has been moved by then, so
  // the next load sees no file and can use its default.
  if (!contents.value().setAside.empty()) return Result<json>::Failure(contents.value().setAside);
  if (!contents.value().exists) {
    if (defaultValue) return *defaultValue;
    return Result<json>::Failure(Where(path, key) + ": the file does not exist");
  }
  const json& members = contents.value().members;
  auto found = members.find(key);
  if (found == members.end()) {
    if (defaultValue) return *defaultValue;
    return Result<json>::Failure(Where(path, key) + ": the key is not in the file");
  }
  // Read has checked that the entry has exactly one member, and its name is the type.
  const std::string& stored = found->begin().key();
  if (stored != type) {
    return Result<json>::Failure(Where(path, key) + ": the key holds " + TypeName(stored) +
                                 ", not " + TypeName(type));
  }
  return found->begin().value();
}

Status SaveFiles::Write(std::string_view key, std::string_view path, const Contents& contents) {
  std::error_code error;
  // WriteFileAtomically needs an existing folder, so a path such as "slots/a.json" gets its parent
  // created first. A folder that is already there is not an error.
  fs::create_directories(contents.file.parent_path(), error);
  if (error) {
    return Status::Failure(Where(path, key) + ": cannot create folder " +
                           contents.file.parent_path().string() + ": " + error.message());
  }
  std::string text;
  try {
    // dump throws on a string that is not valid UTF-8. The text is complete before the file is
    // touched, so this failure leaves the old content in place.
    text = contents.members.dump(2) + "\n";
  } catch (const json::type_error& failure) {
    return Status::Failure(Where(path, key) + ": nothing was saved: " + failure.what());
  }
  Status written = WriteFileAtomically(contents.file, text);
  if (!written) return Status::Failure(Where(path, key) + ": " + written.error());
  return {};
}

Status SaveFiles::Store(std::string_view key, json entry, std::string_view path) {
  Result<Contents> contents = Read(key, path);
  // An unreadable file ends the save, since writing only the new key would lose the other ones. A
  // corrupt file that was set aside does not: the save goes on with an empty object.
  if (!contents) return Status::Failure(contents.error() + "; nothing was saved");
  json& members = contents.value().members;
  // The same value again (a pause right after a purchase saved it) leaves the file alone.
  auto found = members.find(key);
  // The comparison covers the type name as well as the value, so {"int": 1} and {"bool": true}
  // differ. Numbers compare by value, so a 5 parsed as unsigned equals the signed 5 being saved.
  if (contents.value().exists && found != members.end() && *found == entry) return {};
  members[std::string(key)] = std::move(entry);
  return Write(key, path, contents.value());
}

Status SaveFiles::SaveInt(std::string_view key, int32_t value, std::string_view path) {
  return Store(key, {{"int", value}}, path);
}

Status SaveFiles::SaveBool(std::string_view key, bool value, std::string_view path) {
  return Store(key, {{"bool", value}}, path);
}

Status SaveFiles::SaveRecord(std::string_view key, const json& record, std::string_view path) {
  if (!record.is_object()) {
    return Status::Failure(Where(path, key) + ": a record must be a JSON object, not " +
                           std::string(record.type_name()) + "; nothing was saved");
  }
  // Checked before Store reads anything, so a refused record has no effect on the disk.
  if (std::optional<std::string> bad = FindNonFinite(record, json::json_pointer())) {
    return Status::Failure(Where(path, key) + ": record member \"" + *bad +
                           "\" is not a finite number; nothing was saved");
  }
  return Store(key, {{"record", record}}, path);
}

Result<int32_t> SaveFiles::LoadInt(std::string_view key, std::string_view path) const {
  Result<json> value = LoadValue(key, path, "int", std::nullopt);
  if (!value) return Result<int32_t>::Failure(value.error());
  // The conversion cannot fail: LoadValue has matched the type "int" and Read has checked the
  // range.
  return value.value().get<int32_t>();
}

Result<int32_t> SaveFiles::LoadInt(std::string_view key, std::string_view path,
                                   int32_t defaultValue) const {
  // The default travels as JSON through the same path as a stored value and is converted back
  // below.
  Result<json> value = LoadValue(key, path, "int", json(defaultValue));
  if (!value) return Result<int32_t>::Failure(value.error());
  return value.value().get<int32_t>();
}

Result<bool> SaveFiles::LoadBool(std::string_view key, std::string_view path) const {
  Result<json> value = LoadValue(key, path, "bool", std::nullopt);
  if (!value) return Result<bool>::Failure(value.error());
  return value.value().get<bool>();
}

Result<bool> SaveFiles::LoadBool(std::string_view key, std::string_view path,
                                 bool defaultValue) const {
  Result<json> value = LoadValue(key, path, "bool", json(defaultValue));
  if (!value) return Result<bool>::Failure(value.error());
  return value.value().get<bool>();
}

Result<json> SaveFiles::LoadRecord(std::string_view key, std::string_view path) const {
  return LoadValue(key, path, "record", std::nullopt);
}

Result<json> SaveFiles::LoadRecord(std::string_view key, std::string_view path,
                                   const json& defaultValue) const {
  return LoadValue(key, path, "record", defaultValue);
}

// Looks for the key whatever its type. A file that cannot be read gives false with a warning, and
// so does a corrupt one, which this query also moves aside.
bool SaveFiles::KeyExists(std::string_view key, std::string_view path) const {
  Result<Contents> contents = Read(key, path);
  if (!contents) {
    LogWarning(contents.error());
    return false;
  }
  return contents.value().members.contains(key);
}

Status SaveFiles::DeleteKey(std::string_view key, std::string_view path) {
  Result<Contents> contents = Read(key, path);
  if (!contents) return Status::Failure(contents.error() + "; nothing was deleted");
  json& members = contents.value().members;
  auto found = members.find(key);
  // An absent key is a success and writes nothing; this covers a missing file and one that was
  // just set aside as corrupt.
  if (found == members.end()) return {};
  members.erase(found);
  // Removing the last key leaves a file holding an empty object; the file itself stays.
  return Write(key, path, contents.value());
}

Result<fs::path> SaveFiles::SetAside(std::string_view path, std::string_view suffix) {
  Result<fs::path> file = ResolveFile(folder_, path);
  if (!file) return Result<fs::path>::Failure("cannot set aside: " + file.error());
  // An empty path tells the caller that nothing was moved. FileExists accepts regular files only,
  // so a folder of that name gives the same answer.
  if (!FileExists(path)) return fs::path();
  Result<fs::path> aside = MoveAside(file.value(), suffix);
  if (!aside) {
    return Result<fs::path>::Failure("cannot set aside save file \"" + std::string(path) +
                                     "\": " + aside.error());
  }
  return aside;
}

bool SaveFiles::FileExists(std::string_view path) const {
  Result<fs::path> file = ResolveFile(folder_, path);
  if (!file) return false;
  std::error_code error;
  // A symbolic link is judged as itself, so the result is false for one even when its target is a
  // file. A failed lookup is false as well.
  return fs::is_regular_file(fs::symlink_status(file.value(), error));
}

Status SaveFiles::DeleteFile(std::string_view path) {
  Result<fs::path> file = ResolveFile(folder_, path);
  if (!file) return Status::Failure("cannot delete: " + file.error());
  std::error_code error;
  fs::file_status status = fs::symlink_status(file.value(), error);
  // A file that is already gone counts as deleted, so calling this twice succeeds both times.
  if (status.type() == fs::file_type::not_found) return {};
  // Needed because fs::remove would delete an empty folder without complaint.
  if (fs::is_directory(status)) {
    return Status::Failure("save file \"" + std::string(path) + "\" is a folder, not a file");
  }
  // For a symbolic link this removes the link and leaves its target.
  fs::remove(file.value(), error);
  if (error) {
    return Status::Failure("cannot delete save file \"" + std::string(path) +
                           "\": " + error.message());
  }
  return {};
}

}  // namespace engine
