/*
 * Moves a weapon's progress between memory and its save files. WeaponKey and ParamKey build the
 * key names, and every path is derived from a key, so saving, loading, deleting and setting aside
 * all meet at the same files. Check and Read turn failed results into log lines and a bool, which
 * lets callers decide whether to stop or go on. Parameters read from disk pass through ReadParam
 * before they may replace the ones in memory.
 */
#include "game/weapon/WeaponSaveFiles.h"

#include "core/DataController.h"
#include "core/InfoDebug.h"
#include "core/Platform.h"
#include "engine/core/log.h"
#include "engine/data/record_json.h"
#include "engine/storage/save_file.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Weapon {

namespace {

using BaseCore::DataController;

// Logs the failure of a guarded block: the player-facing debug line and, for whoever reads the
// engine's log, which file and key it was.
void Report(const std::string& error) {
  BaseCore::InfoDebug::Log("Что-то пошло не так!", BaseCore::InfoDebug::ColorType::grey);
  engine::LogWarning("Weapon save files: " + error);
}

bool Check(const engine::Status& status) {
  if (!status) Report(status.error());
  return status.ok();
}

// Writes to field only on success, so a failed read leaves the value that was in memory.
template <class T>
bool Read(const engine::Result<T>& result, T& field) {
  if (!result) {
    Report(result.error());
    return false;
  }
  field = result.value();
  return true;
}

// Delete and FilePaths walk this list, while SaveWeaponKeys and LoadWeaponKeys spell the same
// suffixes out. A new key has to be added in all of these places, or it would be saved but never
// deleted or set aside.
constexpr std::string_view kWeaponKeySuffixes[] = {"CurrentLevel", "IsOpen", "IsReceived",
                                                   "OpenProgress"};

engine::SaveFiles& Files() {
  return BaseCore::Platform::SaveFiles();
}

}  // namespace

// The Shotgun's level, for example, is stored under "ShotgunCurrentLevel". Renaming the enum value
// changes the key, and progress saved under the old one is no longer found.
std::string WeaponSaveFiles::WeaponKey(std::string_view suffix) const {
  std::string key(engine::EnumName(_weapon.type));
  key += suffix;
  return key;
}

// Uses nameWeapon rather than the weapon type, so a change to that text also cuts the link to
// parameters already saved.
std::string WeaponSaveFiles::ParamKey(BaseCore::ParamType type) const {
  return _weapon.nameWeapon + "_" + std::string(engine::EnumName(type));
}

void WeaponSaveFiles::Save() {
  SaveWeaponKeys();
  for (const WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    // The result of Check is ignored on purpose of the loop: one parameter that cannot be written
    // does not keep the others from being saved.
    Check(Files().SaveRecord(key, engine::RecordToJson(param), DataController::GetPathToFile(key)));
  }
}

void WeaponSaveFiles::SaveWeaponKeys() {
  engine::SaveFiles& files = Files();
  std::string key = WeaponKey("CurrentLevel");
  // Stopping here leaves the later keys with whatever was stored before, so the files may then mix
  // old and new values.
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
  for (WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    const std::string path = DataController::GetPathToFile(key);
    engine::Result<nlohmann::json> stored = Files().LoadRecord(key, path);
    if (!stored) {
      Report(stored.error());
      continue;
    }
    // The same entry serves as the authored value and as the target. ReadParam works on a copy, so
    // the entry changes only when a usable result comes back.
    if (std::optional<WeaponParam> loaded = ReadParam(stored.value(), param, path))
      param = std::move(*loaded);
  }
}

std::optional<WeaponParam> WeaponSaveFiles::ReadParam(const nlohmann::json& stored,
                                                      const WeaponParam& authored,
                                                      const std::string& path) {
  // Starting from the authored copy means a field that cannot be read already holds a sensible
  // value.
  WeaponParam loaded = authored;
  std::vector<std::string> problems = engine::RecordFieldsFromJson(stored, loaded, path);
  // Entries are looked up by their type's index, so accepting a record of another type would put
  // the wrong parameter in this slot.
  if (loaded.type != authored.type) {
    problems.push_back(path + ": /type: the file holds " +
                       std::string(engine::EnumName(loaded.type)) + ", not " +
                       std::string(engine::EnumName(authored.type)));
  }
  // The rules are checked only for a matching type; a mismatch already rules the record out.
  std::optional<std::string> invalid =
      loaded.type == authored.type ? loaded.Validate() : std::nullopt;
  if (invalid) problems.push_back(path + ": " + *invalid);
  if (problems.empty()) return loaded;

  // The file is kept as it was; the next save writes what was read from it, or the authored
  // values where nothing usable was left.
  for (const std::string& problem : problems)
    Report(problem);
  engine::Result<std::filesystem::path> aside = Files().SetAside(path, ".corrupt");
  if (!aside)
    Report(aside.error());
  else
    engine::LogWarning("kept the damaged save file " + path + " as " + aside.value().string());
  // Damaged fields alone do not reject the record: if one field is bad and the rest pass Validate,
  // the mixed result is used. A wrong type or a broken rule discards all of it. The file has been
  // set aside in either case.
  if (loaded.type != authored.type || invalid) return std::nullopt;
  return loaded;
}

bool WeaponSaveFiles::AnyStored() const {
  for (const std::string& path : FilePaths())
    if (Files().FileExists(path)) return true;
  return false;
}

void WeaponSaveFiles::SetAside(std::string_view suffix) {
  for (const std::string& path : FilePaths()) {
    engine::Result<std::filesystem::path> aside = Files().SetAside(path, suffix);
    if (!aside) Report(aside.error());
  }
}

// Lists the paths whether or not the files exist: four weapon keys plus one per parameter, so
// three parameters give seven paths.
std::vector<std::string> WeaponSaveFiles::FilePaths() const {
  std::vector<std::string> paths;
  for (std::string_view suffix : kWeaponKeySuffixes)
    paths.push_back(DataController::GetPathToFile(WeaponKey(suffix)));
  for (const WeaponParam& param : _weapon.weaponParams)
    paths.push_back(DataController::GetPathToFile(ParamKey(param.type)));
  return paths;
}

void WeaponSaveFiles::LoadWeaponKeys() {
  const engine::SaveFiles& files = Files();
  std::string key = WeaponKey("CurrentLevel");
  // Fields read before a failure keep their new values; only the later ones stay as they were.
  if (!Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.currentLevel)) return;
  key = WeaponKey("IsOpen");
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key)), _weapon.IsOpen)) return;
  key = WeaponKey("IsReceived");
  // The fallback passed for IsReceived is true for the Shotgun alone, in line with ResetAllParams,
  // which never takes that weapon away.
  const bool receivedByDefault = _weapon.type == BaseCore::WeaponType::Shotgun;
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key), receivedByDefault),
            _weapon.IsReceived))
    return;
  key = WeaponKey("OpenProgress");
  Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.openProgress);
}

// Unlike SaveWeaponKeys, a failure here stops nothing: it is logged and the remaining keys are
// still tried.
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
