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

template <class T>
bool Read(const engine::Result<T>& result, T& field) {
  if (!result) {
    Report(result.error());
    return false;
  }
  field = result.value();
  return true;
}

engine::SaveFiles& Files() {
  return BaseCore::Platform::SaveFiles();
}

}  // namespace

std::string WeaponSaveFiles::WeaponKey(std::string_view suffix) const {
  std::string key(engine::EnumName(_weapon.type));
  key += suffix;
  return key;
}

std::string WeaponSaveFiles::ParamKey(BaseCore::ParamType type) const {
  return _weapon.nameWeapon + "_" + std::string(engine::EnumName(type));
}

void WeaponSaveFiles::Save() {
  SaveWeaponKeys();
  for (const WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    Check(Files().SaveRecord(key, engine::RecordToJson(param), DataController::GetPathToFile(key)));
  }
}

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
  for (WeaponParam& param : _weapon.weaponParams) {
    const std::string key = ParamKey(param.type);
    const std::string path = DataController::GetPathToFile(key);
    engine::Result<nlohmann::json> stored = Files().LoadRecord(key, path);
    if (!stored) {
      Report(stored.error());
      continue;
    }
    engine::Result<WeaponParam> loaded = engine::RecordFromJson<WeaponParam>(stored.value(), path);
    if (!loaded) {
      Report(loaded.error());
      continue;
    }
    if (loaded.value().type != param.type) {
      Report(path + ": type: the file holds " + std::string(engine::EnumName(loaded.value().type)));
      continue;
    }
    if (std::optional<std::string> problem = loaded.value().Validate()) {
      Report(path + ": " + *problem);
      continue;
    }
    param = std::move(loaded).value();
  }
}

void WeaponSaveFiles::LoadWeaponKeys() {
  const engine::SaveFiles& files = Files();
  std::string key = WeaponKey("CurrentLevel");
  if (!Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.currentLevel)) return;
  key = WeaponKey("IsOpen");
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key)), _weapon.IsOpen)) return;
  key = WeaponKey("IsReceived");
  const bool receivedByDefault = _weapon.type == BaseCore::WeaponType::Shotgun;
  if (!Read(files.LoadBool(key, DataController::GetPathToFile(key), receivedByDefault),
            _weapon.IsReceived))
    return;
  key = WeaponKey("OpenProgress");
  Read(files.LoadInt(key, DataController::GetPathToFile(key)), _weapon.openProgress);
}

void WeaponSaveFiles::Delete() {
  engine::SaveFiles& files = Files();
  for (std::string_view suffix : {"CurrentLevel", "IsOpen", "IsReceived", "OpenProgress"}) {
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
