/*
 * Keeps the ordered level catalogue and the player's history with it, and picks bonus levels from
 * the melee levels already reached. Load fills the entries' history from the preference store,
 * GetLevelDataByIndex marks an entry reached in memory, and SaveLevelData or Save writes that
 * back. The bonus list holds pointers into the catalogue and is derived from the reached marks, so
 * code that changes either one rebuilds it. Level templates are read through LoadPrefab, which
 * also checks them against their catalogue entry.
 */
#include "game/LevelsData.h"

#include "core/InfoDebug.h"
#include "core/Platform.h"
#include "engine/core/enum_table.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/Level.h"

namespace Game {

namespace {

std::string LevelDataKey(int index) {
  return "level_data_" + std::to_string(index);
}
std::string FirstLevelNumberKey(int index) {
  return "first_level_number_" + std::to_string(index);
}

// Judges by the entry's own GameType, so building the bonus list reads no level file. An entry
// without a template never counts.
bool IsMeleeCombat(const LevelData& entry) {
  return entry.prefab.IsSet() && entry.GameType == BaseCore::GameType::MeleeCombat;
}

// The first field of the level's own that the catalogue entry gives differently, if any.
std::string Disagreement(const LevelData& entry, const Level& level) {
  // The result begins with the field name because LoadPrefab appends it directly to a path ending
  // in "/fields/".
  auto differs = [](const char* field, std::string_view listed, std::string_view own) {
    return std::string(field) + ": is " + std::string(own) + ", but the level catalogue lists " +
           std::string(listed);
  };
  if (level.GameType != entry.GameType)
    return differs("GameType", engine::EnumName(entry.GameType), engine::EnumName(level.GameType));
  if (level.IsBossLevel != entry.IsBossLevel)
    return differs("IsBossLevel", entry.IsBossLevel ? "true" : "false",
                   level.IsBossLevel ? "true" : "false");
  if (level.WeaponsLevel != entry.WeaponsLevel)
    return differs("WeaponsLevel", engine::EnumName(entry.WeaponsLevel),
                   engine::EnumName(level.WeaponsLevel));
  return {};
}

// Finds the component by address, since its place in the list is what the error path needs.
size_t LevelComponentIndex(const Level& level) {
  const auto& components = level.gameObject().components();
  for (size_t i = 0; i < components.size(); ++i)
    if (components[i].get() == &level) return i;
  return 0;
}

}  // namespace

engine::Result<Level*> LevelData::LoadPrefab() {
  engine::Result<Level*> level = prefab.Get();
  if (!level) return level;
  const std::string disagreement = Disagreement(*this, *level.value());
  if (disagreement.empty()) return level;
  // Where the level's own component writes the field.
  return engine::Result<Level*>::Failure(prefab.file() + ": /template/components/" +
                                         std::to_string(LevelComponentIndex(*level.value())) +
                                         "/fields/" + disagreement);
}

void LevelData::SetName(int value) {
  _name = std::to_string(value);
  // An entry without a template keeps the bare number as its label.
  if (!prefab.IsSet()) return;
  _name += enabled ? " open" : " close";
  _name += " ---> ";
  // Named by its file until it is read, so that labelling reads no level.
  const Level* level = prefab.IsLoaded() ? prefab.Get().value() : nullptr;
  _name += level ? level->gameObject().name() : prefab.file();
  _name += ", ";
  _name += engine::EnumName(GameType);
  _name += ", ";
  if (IsBossLevel) _name += "Boss, ";
  if (WeaponsLevel != BaseCore::WeaponType::End && WeaponsLevel != BaseCore::WeaponType::No)
    _name += engine::EnumName(WeaponsLevel);
}

void LevelData::Reset(int newIndex) {
  index = newIndex;
  enabled = false;
  firstLevelNumber = -1;
}

void LevelsData::SetAllLevels(std::vector<LevelData> levels) {
  // Replacing the vector invalidates the pointers in the bonus list, so the rebuild has to follow
  // at once.
  _allLevels = std::move(levels);
  RebuildLevelsMeleeCombat();
}

// The index must lie within the catalogue; it is not checked here. The mark stays in memory until
// the entry is saved.
LevelData& LevelsData::GetLevelDataByIndex(int index) {
  LevelData& entry = _allLevels[static_cast<size_t>(index)];
  entry.enabled = true;
  if (IsMeleeCombat(entry)) RebuildLevelsMeleeCombat();
  return entry;
}

LevelData* LevelsData::GetLevelDataMeleeCombatEnabled() {
  RebuildLevelsMeleeCombat();
  if (_levelsMeleeCombat.empty()) {
    BaseCore::InfoDebug::Log("Нет уровней с ближним боем!", BaseCore::InfoDebug::ColorType::yellow);
    return nullptr;
  }
  // Stored before the advance: after a restart the same bonus level comes once more.
  BaseCore::Platform::Prefs().SetInt(prefsLevelMeleeCombat, _currentLevelMeleeCombatEnabled);
  // The list may be shorter than the cursor, so the range is checked at each hand-out. With three
  // reached melee levels and the cursor at 3, it wraps to 0, the first one is returned and the
  // cursor becomes 1.
  if (_currentLevelMeleeCombatEnabled >= static_cast<int>(_levelsMeleeCombat.size()) ||
      _currentLevelMeleeCombatEnabled < 0)
    _currentLevelMeleeCombatEnabled = 0;
  LevelData* entry = _levelsMeleeCombat[static_cast<size_t>(_currentLevelMeleeCombatEnabled)];
  ++_currentLevelMeleeCombatEnabled;
  return entry;
}

Level* LevelsData::GetPrefabByIndex(int index) {
  engine::Result<Level*> level = _allLevels[static_cast<size_t>(index)].LoadPrefab();
  if (level) return level.value();
  engine::LogError("the level is not read: " + level.error());
  return nullptr;
}

void LevelsData::Load() {
  engine::PreferenceStore& prefs = BaseCore::Platform::Prefs();
  for (size_t i = 0; i < _allLevels.size(); ++i) {
    const int index = static_cast<int>(i);
    LevelData& entry = _allLevels[i];
    entry.index = index;
    // Only a stored 1 counts as reached; a missing key or another number does not.
    entry.enabled = prefs.GetInt(LevelDataKey(index), 0) == 1;
    entry.firstLevelNumber = prefs.GetInt(FirstLevelNumberKey(index), -1);
  }
  _currentLevelMeleeCombatEnabled = prefs.GetInt(prefsLevelMeleeCombat, 0);
  // Comes after the loop because the list is chosen by the marks just loaded.
  RebuildLevelsMeleeCombat();
}

void LevelsData::Save() {
  for (size_t i = 0; i < _allLevels.size(); ++i)
    SaveLevelData(static_cast<int>(i));
}

void LevelsData::SaveLevelData(int index) {
  engine::PreferenceStore& prefs = BaseCore::Platform::Prefs();
  const LevelData& entry = _allLevels[static_cast<size_t>(index)];
  prefs.SetInt(LevelDataKey(index), entry.enabled ? 1 : 0);
  prefs.SetInt(FirstLevelNumberKey(index), entry.firstLevelNumber);
}

void LevelsData::Reset() {
  engine::PreferenceStore& prefs = BaseCore::Platform::Prefs();
  _currentLevelMeleeCombatEnabled = 0;
  for (size_t i = 0; i < _allLevels.size(); ++i) {
    const int index = static_cast<int>(i);
    _allLevels[i].Reset(index);
    // With the keys gone, the next Load falls back to its defaults, which match what the entry's
    // Reset sets.
    prefs.DeleteKey(LevelDataKey(index));
    prefs.DeleteKey(FirstLevelNumberKey(index));
  }
  prefs.DeleteKey(prefsLevelMeleeCombat);
  RebuildLevelsMeleeCombat();
  // Labels contain the open or close state, so they are renewed after the marks are cleared.
  Update();
}

void LevelsData::Update() {
  for (size_t i = 0; i < _allLevels.size(); ++i)
    _allLevels[i].SetName(static_cast<int>(i) + 1);
}

// The list follows catalogue order, not the order of reaching, and the cursor is a position in it.
// With melee levels 2 and 5 reached, position 1 is level 5; once level 3 is reached too, position
// 1 is level 3.
void LevelsData::RebuildLevelsMeleeCombat() {
  _levelsMeleeCombat.clear();
  for (LevelData& entry : _allLevels)
    if (entry.enabled && IsMeleeCombat(entry)) _levelsMeleeCombat.push_back(&entry);
}

}  // namespace Game

namespace Game {

void LevelData::Reflect(::engine::TypeBuilder<LevelData>& type) {
  type.Field("_name", &LevelData::_name)
      .Field("index", &LevelData::index)
      .Field("enabled", &LevelData::enabled)
      .Field("firstLevelNumber", &LevelData::firstLevelNumber)
      .Field("prefab", &LevelData::prefab)
      .Required()
      .Field("GameType", &LevelData::GameType)
      .Field("IsBossLevel", &LevelData::IsBossLevel)
      .Field("WeaponsLevel", &LevelData::WeaponsLevel);
}

}  // namespace Game

namespace Game {

void LevelsData::Reflect(::engine::TypeBuilder<LevelsData>& type) {
  // The bonus list is left out because it is derived from the entries.
  type.Field("_allLevels", &LevelsData::_allLevels)
      .Required()
      .Field("prefsLevelMeleeCombat", &LevelsData::prefsLevelMeleeCombat)
      .Field("_currentLevelMeleeCombatEnabled", &LevelsData::_currentLevelMeleeCombatEnabled);
}

}  // namespace Game
