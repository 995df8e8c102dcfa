/*
 * Moves a weapon's progress between memory and its save files: four single values under keys built
 * from the weapon type, and one JSON record per parameter. Loading reads the single values, then
 * the records, and hands both to KeepProgressInBounds, which makes them agree with each other.
 * From a record only the level and the bought steps are taken; the needs, prices and bonuses stay
 * those already in memory. Failures are logged through Report rather than passed to the caller.
 */
#include "game/weapon/WeaponSaveFiles.h"

#include <algorithm>

#include "core/DataController.h"
#include "core/InfoDebug.h"
#include "core/Platform.h"
#include "engine/core/log.h"
#include "engine/data/record_json.h"
#include "engine/storage/save_file.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponProgressBounds.h"

namespace Game::Weapon {

namespace {

using BaseCore::DataController;

// Logs the failure of a guarded block: the player-facing debug line and, for whoever reads the
// engine's log, which file and key it was.
void Report(const std::string& error) {
  BaseCore::InfoDebug::Log("Что-то пошло не так!", BaseCore::InfoDebug::ColorType::grey);
  engine::LogWarning("Weapon save files: " + error);
}

// Reports a failure and hands the outcome back, so a caller can stop there or carry on with the
// next file.
bool Check(const engine::Status& status) {
  if (!status) Report(status.error());
  return status.ok();
}

// On failure the field keeps the value it had, which then serves as the default.
template <class T>
bool Read(const engine::Result<T>& result, T& field) {
  if (!result) {
    Report(result.error());
    return false;
  }
  field = result.value();
  return true;
}

// FilePaths and Delete work from this list, while saving and loading spell the suffixes out. A new
// key has to be added in all of these places, or it would be left behind by a delete and by
// SetAside.
constexpr std::string_view kWeaponKeySuffixes[] = {"CurrentLevel", "IsOpen", "IsReceived",
                                                   "OpenProgress"};

engine::SaveFiles& Files() {
  return BaseCore::Platform::SaveFiles();
}

}  // namespace

// The enum name and the suffix are joined without a separator, as in ShotgunIsOpen. Renaming an
// enum value would therefore orphan existing saves.
std::string WeaponSaveFiles::WeaponKey(std::string_view suffix) const {
  std::string key(engine::EnumName(_weapon.type));
  key += suffix;
  return key;
}

// Built from nameWeapon rather than the weapon type, so changing that text also changes which
// files are looked up.
std::string WeaponSaveFiles::ParamKey(BaseCore::ParamType type) const {
  return _weapon.nameWeapon + "_" + std::string(engine::EnumName(type));
}

// A record that can't be written is reported and the remaining ones are still saved.
void WeaponSaveFiles::Save() {
  SaveWeaponKeys();
  for (const WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    Check(Files().SaveRecord(key, engine::RecordToJson(param), DataController::GetPathToFile(key)));
  }
}

// Stops at the first failed write, so the keys after it keep what was stored earlier.
void WeaponSaveFiles::SaveWeaponKeys() {
  engine::SaveFiles& files = Files();
  std::string key = WeaponKey("CurrentLevel");
  if (!Check(files.SaveInt(key, _weapon.currentLevel, DataController::GetPathToFile(key)))) return;
  key = WeaponKey("IsOpen");
  if (!Check(files.SaveBool(key, _weapon.IsOpen, DataController::GetPathToFile(key)))) return;
  key = WeaponKey("IsReceived");
  if (!Check(files.SaveBool(key, _weapon.IsReceived, DataController::GetPathToFile(key)))) return;
  key = WeaponKey("OpenProgress");
  Check(files.SaveInt(key, _weapon.openProgress, DataController::GetPathToFile(key)));
}

void WeaponSaveFiles::Load() {
  LoadWeaponKeys();
  // LoadParams runs as an argument, so the parameters are already replaced when the bounds are
  // checked. The weapon's own keys must be loaded before this line, as the check corrects them
  // too.
  KeepProgressInBounds(_weapon, *this, LoadParams());
}

// Each pass adds exactly one entry, whichever way it ends, because KeepProgressInBounds matches
// entries to parameters by index and ignores a list of another size.
std::vector<bool> WeaponSaveFiles::LoadParams() {
  std::vector<bool> read;
  for (WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    const std::string path = DataController::GetPathToFile(key);
    engine::Result<nlohmann::json> stored = Files().LoadRecord(key, path);
    if (!stored) {
      Report(stored.error());
      read.push_back(false);
      continue;
    }
    std::optional<WeaponParam> loaded = ReadParam(stored.value(), param, path);
    // Without a usable record the parameter stays as it was in memory, and the false entry lets
    // its levels be filled in from the others.
    if (loaded) param = std::move(*loaded);
    read.push_back(loaded.has_value());
  }
  return read;
}

std::optional<WeaponParam> WeaponSaveFiles::ReadParam(const nlohmann::json& stored,
                                                      const WeaponParam& authored,
                                                      const std::string& path) {
  // Starting from a copy of the authored record gives fields the file can't supply a sensible
  // value.
  WeaponParam read = authored;
  std::vector<std::string> problems = engine::RecordFieldsFromJson(stored, read, path);
  // Steps bought for another parameter must not count for this one, so such a file is set aside
  // and yields nothing. Other problems also set the file aside, but what could be read from it is
  // still used.
  const bool otherParam = read.type != authored.type;
  if (otherParam) {
    problems.push_back(path + ": /type: the file holds " +
                       std::string(engine::EnumName(read.type)) + ", not " +
                       std::string(engine::EnumName(authored.type)));
  }
  if (!problems.empty()) {
    // The file is kept as it was; the next save writes what was read from it, or the authored
    // values where nothing usable was left.
    for (const std::string& problem : problems)
      Report(problem);
    engine::Result<std::filesystem::path> aside = Files().SetAside(path, ".corrupt");
    if (!aside)
      Report(aside.error());
    else
      engine::LogWarning("kept the damaged save file " + path + " as " + aside.value().string());
  }
  if (otherParam) return std::nullopt;
  ReportGameDataOverridden(engine::RecordToJson(read), engine::RecordToJson(authored), path);

  // Only the progress comes from the file: the needs, prices, bonuses and displayed values are
  // the game's own data, and a save never plays with other ones.
  WeaponParam loaded = authored;
  loaded.SetLevel(read.Level());
  // The file may list more or fewer levels than the weapon has. Levels missing from it keep the
  // steps of the record in memory.
  const size_t levels = std::min(read.levelCondition.size(), loaded.levelCondition.size());
  for (size_t i = 0; i < levels; ++i)
    loaded.levelCondition[i].has = read.levelCondition[i].has;
  // Surplus levels are reported only when they hold steps, as dropping an empty one loses no
  // progress.
  for (size_t i = levels; i < read.levelCondition.size(); ++i) {
    if (read.levelCondition[i].has == 0) continue;
    engine::LogWarning("save file " + path + ": /levelCondition/" + std::to_string(i) +
                       "/has: the weapon has no such level; its " +
                       std::to_string(read.levelCondition[i].has) + " steps are dropped");
  }
  // Totals are recounted from the authored needs. This does not refresh currentSteps or the
  // displayed progress, which IdentifyProgress derives from the steps.
  loaded.CountSteps();
  return loaded;
}

void WeaponSaveFiles::ReportGameDataOverridden(const nlohmann::json& read,
                                               const nlohmann::json& authored,
                                               const std::string& path) {
  std::vector<std::string> differing;
  // Progress fields such as `_level` and `has` are left out of the comparison, since they are
  // expected to differ. The names must match those registered in WeaponParam::Reflect; a field
  // absent on both sides compares as null with null and goes unnoticed.
  for (const char* field : {"_maxLevel", "_maxProgress", "_basicProgress", "shootingParam"})
    CollectDifferences(read.value(field, nlohmann::json()), authored.value(field, nlohmann::json()),
                       nlohmann::json::json_pointer("/" + std::string(field)), differing);
  const nlohmann::json& readLevels = read.value("levelCondition", nlohmann::json::array());
  const nlohmann::json& authoredLevels = authored.value("levelCondition", nlohmann::json::array());
  for (size_t i = 0; i < std::min(readLevels.size(), authoredLevels.size()); ++i) {
    const auto at = nlohmann::json::json_pointer("/levelCondition/" + std::to_string(i));
    for (const char* field : {"need", "price"})
      CollectDifferences(readLevels[i].value(field, nlohmann::json()),
                         authoredLevels[i].value(field, nlohmann::json()), at / field, differing);
  }
  if (differing.empty()) return;
  // Limits the length of the warning: with 8 differences, six are named and "and 2 more" follows.
  constexpr size_t kNamed = 6;
  std::string named;
  for (size_t i = 0; i < std::min(differing.size(), kNamed); ++i)
    named += (i == 0 ? "" : ", ") + differing[i];
  if (differing.size() > kNamed)
    named += " and " + std::to_string(differing.size() - kNamed) + " more";
  engine::LogWarning("save file " + path + ": " + named +
                     (differing.size() == 1 ? " differs" : " differ") +
                     " from the weapon's authored data; the authored values are used");
}

// Descends to the smallest differing value and records its path. Prices 10, 20 against 10, 25 at
// level 1 give /levelCondition/1/price/1, whereas arrays of different lengths are reported as a
// whole, /levelCondition/1/price. Objects are walked by the authored keys.
void WeaponSaveFiles::CollectDifferences(const nlohmann::json& read, const nlohmann::json& authored,
                                         const nlohmann::json::json_pointer& at,
                                         std::vector<std::string>& differing) {
  if (read == authored) return;
  if (read.is_object() && authored.is_object()) {
    for (auto it = authored.begin(); it != authored.end(); ++it)
      CollectDifferences(read.value(it.key(), nlohmann::json()), it.value(), at / it.key(),
                         differing);
    return;
  }
  if (read.is_array() && authored.is_array() && read.size() == authored.size()) {
    for (size_t i = 0; i < read.size(); ++i)
      CollectDifferences(read[i], authored[i], at / i, differing);
    return;
  }
  differing.push_back(at.to_string());
}

bool WeaponSaveFiles::AnyStored() const {
  for (const std::string& path : FilePaths())
    if (Files().FileExists(path)) return true;
  return false;
}

// Returns how many files were really moved. An empty path in a successful result is not counted,
// and a failure is reported without stopping the rest.
int WeaponSaveFiles::SetAside(std::string_view suffix) {
  int moved = 0;
  for (const std::string& path : FilePaths()) {
    engine::Result<std::filesystem::path> aside = Files().SetAside(path, suffix);
    if (!aside)
      Report(aside.error());
    else if (!aside.value().empty())
      ++moved;
  }
  return moved;
}

// The paths follow from the weapon's type, its nameWeapon and its parameter list, so those must be
// set before asking.
std::vector<std::string> WeaponSaveFiles::FilePaths() const {
  std::vector<std::string> paths;
  for (std::string_view suffix : kWeaponKeySuffixes)
    paths.push_back(DataController::GetPathToFile(WeaponKey(suffix)));
  for (const WeaponParam& param : _weapon.weaponParams)
    paths.push_back(DataController::GetPathToFile(ParamKey(param.type)));
  return paths;
}

// The first failed read ends the loading: values read before it stay, and the later fields keep
// what they held in memory.
void WeaponSaveFiles::LoadWeaponKeys() {
  const engine::SaveFiles& files = Files();
  std::string key = WeaponKey("CurrentLevel");
  if (!Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.currentLevel)) return;
  key = WeaponKey("IsOpen");
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key)), _weapon.IsOpen)) return;
  key = WeaponKey("IsReceived");
  // The shotgun counts as received by default, so its steps can be bought without a stored value.
  const bool receivedByDefault = _weapon.type == BaseCore::WeaponType::Shotgun;
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key), receivedByDefault),
            _weapon.IsReceived))
    return;
  key = WeaponKey("OpenProgress");
  Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.openProgress);
}

// Each failure is reported and the deletion goes on. The weapon's values in memory are not
// touched, so a later Save would write them out again.
void WeaponSaveFiles::Delete() {
  engine::SaveFiles& files = Files();
  for (std::string_view suffix : kWeaponKeySuffixes) {
    const std::string key = WeaponKey(suffix);
    Check(files.DeleteKey(key, DataController::GetPathToFile(key)));
  }
  Check(files.DeleteFile(DataController::GetPathToFile(WeaponKey("CurrentLevel"))));
  for (const WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    Check(files.DeleteKey(key, DataController::GetPathToFile(key)));
    Check(files.DeleteFile(DataController::GetPathToFile(key)));
  }
}

}  // namespace Game::Weapon
