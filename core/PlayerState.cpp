/*
 * Keeps the player's coins, weapon selection and stage progress in memory and in the shared
 * preference store, while each weapon asset writes its own save files. A coin change updates the
 * balance first and raises its event last, so listeners read the new amount. Both kinds of reset
 * go through ResetProgress, which either reloads the weapons from their files or returns them to
 * starting values. The preference store must be handed to Platform before coins change or progress
 * is loaded, saved or reset; the controllers are optional and tested before use.
 */
#include "core/PlayerState.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/analytics/Analytics.h"
#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/GameController.h"
#include "game/LevelSkinManager.h"
#include "game/StoredCounter.h"
#include "game/garage/Garage.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponSaveFiles.h"
#include "helpers/Utils.h"

namespace BaseCore {

namespace {

// Level numbers start at 1, so 0 lies outside every unlock window.
int CurrentLevelNumber() {
  return Controllers::Game ? Controllers::Game->CurrentLevelNumber() : 0;
}

// The flush covers the whole store, so values set earlier without one, such as those from
// CreditCoins, reach the disk here too.
void StoreCoins(float coins) {
  Platform::Prefs().SetFloat(Const::PREFS_COINS, coins);
  Platform::FlushPrefs();
}

}  // namespace

Game::Weapon::WeaponPresets* PlayerState::Weapon() const {
  // Load casts the stored number to WeaponType without a range check, so the bound is tested here.
  // A negative value becomes a huge size_t and fails the same comparison as one past the end.
  const auto index = static_cast<size_t>(currentWeaponType);
  return index < _allWeapons.size() ? _allWeapons[index].Get() : nullptr;
}

void PlayerState::AddCoins(int value) {
  _coins += static_cast<float>(value);
  StoreCoins(_coins);
  Events::AmountCoinsChanged();
}

void PlayerState::ReduceCoins(int value) {
  _coins -= static_cast<float>(value);
  StoreCoins(_coins);
  Events::AmountCoinsChanged();
}

void PlayerState::CreditCoins(int value) {
  _coins += static_cast<float>(value);
  Platform::Prefs().SetFloat(Const::PREFS_COINS, _coins);
  Events::AmountCoinsChanged();
}

void PlayerState::BuyForCoins(int price, Game::Weapon::WeaponPresets& weapon,
                              const std::function<void()>& purchase) {
  _coins -= static_cast<float>(price);
  // Must hold a callable: an empty std::function throws here, after the price has left the balance
  // in memory.
  purchase();
  weapon.Save();
  StoreCoins(_coins);
  Events::AmountCoinsChanged();
}

void PlayerState::SaveWeapon(Game::Weapon::WeaponPresets& weapon) {
  weapon.Save();
}

Game::Weapon::WeaponPresets* PlayerState::WeaponToOpen() const {
  const int level = CurrentLevelNumber();
  for (size_t i = 1; i < _allWeapons.size(); ++i) {
    Game::Weapon::WeaponPresets* weapon = _allWeapons[i].Get();
    if (!weapon || weapon->IsOpen) continue;
    // Both ends are inclusive: a window of 3 to 5 matches levels 3, 4 and 5, but not 6.
    if (weapon->intervalProgress.x <= level && level <= weapon->intervalProgress.y) return weapon;
  }
  return nullptr;
}

WeaponType PlayerState::NextOpenWeapon() const {
  const Game::Weapon::WeaponPresets* weapon = WeaponToOpen();
  return weapon ? weapon->type : WeaponType::End;
}

// Changes the weapon in memory only; the step reaches disk when that weapon is next saved.
void PlayerState::ProgressOpenWeaponUp() {
  if (Game::Weapon::WeaponPresets* weapon = WeaponToOpen()) weapon->openProgress += 1;
}

void PlayerState::ReceiveWeapons() {
  Game::Weapon::WeaponPresets* weapon = Weapon();
  if (!weapon) return;
  // Tested before the flag is set below, otherwise the first receipt would never be reported.
  if (!weapon->IsReceived)
    Analytics::WeaponsUpgraded(weapon->type, weapon->currentLevel, CurrentLevelNumber(),
                               EngineHelpers::Utils::RoundToInt(_coins));
  weapon->IsReceived = true;
  SaveWeapons();
}

void PlayerState::OpenWeapon(Game::Weapon::WeaponPresets& weapon) {
  // From here on WeaponToOpen passes over this weapon, so NextOpenWeapon moves to the next closed
  // one whose window fits.
  weapon.IsOpen = true;
  if (Controllers::WeaponsController) Controllers::WeaponsController->AddWeapons(weapon.type);
  if (Controllers::Garage) Controllers::Garage->AddWeapons(weapon.type);
}

void PlayerState::Reset() {
  ResetProgress(false);
}

void PlayerState::FirstStartReset() {
  // Decided by the first call: the files a first reset writes are no sign of lost preferences.
  const bool firstCall = !_firstStartKeepsWeaponSaves;
  if (firstCall) {
    const Settings* settings = App::Settings();
    // HasWeaponSaves is asked only when no preferences were found. It has to run before
    // ResetProgress, whose SaveWeapons would create the very files it looks for. The optional then
    // holds the decision: empty means undecided, while a stored false counts as decided.
    _firstStartKeepsWeaponSaves = settings && settings->HadNoPreferences() && HasWeaponSaves();
    if (*_firstStartKeepsWeaponSaves)
      engine::LogWarning(
          "no preferences were found but weapon save files were: keeping the weapons' progress");
  }
  ResetProgress(*_firstStartKeepsWeaponSaves);
  // Comes after the reset because setting the files aside is what fills the count the report
  // prints.
  if (firstCall && !*_firstStartKeepsWeaponSaves) ReportFirstStartReset();
}

void PlayerState::ReportFirstStartReset() const {
  const Settings* settings = App::Settings();
  if (!settings) return;
  std::string kept;
  if (!settings->PreferencesKeptAs().empty())
    kept = "the old preferences are kept as " + settings->PreferencesKeptAs();
  if (_weaponFilesSetAside > 0) {
    kept += kept.empty() ? "the old" : " and the";
    kept += " weapon save files (" + std::to_string(_weaponFilesSetAside) +
            ") as <file>.reset beside them";
  }
  // A new install has nothing to keep and nothing to say.
  if (kept.empty()) return;
  engine::LogWarning("progress reset (" + settings->ResetReason() + "): " + kept);
}

bool PlayerState::HasWeaponSaves() const {
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
    if (weapon && Game::Weapon::WeaponSaveFiles(*weapon).AnyStored()) return true;
  return false;
}

void PlayerState::SetAsideWeaponSaves() {
  // A later reset would find files this run has already written, not the progress from before it.
  if (_weaponSavesSetAside) return;
  _weaponSavesSetAside = true;
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
    if (weapon) _weaponFilesSetAside += Game::Weapon::WeaponSaveFiles(*weapon).SetAside(".reset");
}

void PlayerState::ResetProgress(bool keepWeaponSaves) {
  currentWeaponType = WeaponType::Shotgun;
  stageProgress = 0;
  idSkinLevel = 0;
  _coins = _coinsTest > 0.0f ? _coinsTest : 0.0f;
  if (keepWeaponSaves) {
    LoadWeapons();
  } else {
    for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
      if (weapon) weapon->ResetAllParams();
  }
  Events::AmountCoinsChanged();
  // Needs the selection and the weapon values settled above, since Weapon() looks up the newly
  // selected one.
  if (Controllers::WeaponsController) {
    if (Game::Weapon::WeaponPresets* weapon = Weapon())
      Controllers::WeaponsController->SetWeapons(*weapon);
  }
  if (Controllers::SkinLevel) Controllers::SkinLevel->ResetProgress();
  Save();
  if (keepWeaponSaves) return;
  // Has to precede SaveWeapons, which would otherwise write starting values over the old files
  // before they were moved.
  SetAsideWeaponSaves();
  SaveWeapons();
}

void PlayerState::Save() {
  engine::PreferenceStore& prefs = Platform::Prefs();
  // Stored as a plain number, so reordering WeaponType would make existing saves select another
  // weapon.
  prefs.SetInt(Const::PREFS_SELECTED_WEAPON, static_cast<int32_t>(currentWeaponType));
  prefs.SetFloat(Const::PREFS_COINS, _coins);
  prefs.SetInt(Const::PREFS_STAGE_PROGRESS, stageProgress);
  prefs.SetInt(Const::PREFS_ID_SKIN_LEVEL, idSkinLevel);
  Platform::FlushPrefs();
}

void PlayerState::Load() {
  // Reset also writes its values, so nothing stored is read on this path.
  if (_resetAtStart) {
    Reset();
    return;
  }
  const engine::PreferenceStore& prefs = Platform::Prefs();
  currentWeaponType = static_cast<WeaponType>(prefs.GetInt(Const::PREFS_SELECTED_WEAPON, 0));
  LoadWeapons();
  _coins = prefs.GetFloat(Const::PREFS_COINS, 0.0f);
  // NaN compares false with everything, so the sign test alone would let it through. The
  // correction stays in memory until coins are next stored.
  if (!std::isfinite(_coins) || _coins < 0.0f) {
    engine::LogWarning("preferences file " + prefs.FilePath().string() + ": \"Coins\" " +
                       (std::isfinite(_coins)
                            ? "is " + std::to_string(std::lround(_coins)) + ", below 0"
                            : std::string("is not a finite number")) +
                       "; starting from 0");
    _coins = 0.0f;
  }
  // A stage is at most one level short of complete; the skin must be one of the skins.
  const int storedStage = prefs.GetInt(Const::PREFS_STAGE_PROGRESS, 0);
  // With stageLength 5 the last step is 4: a stored 7 is passed with 4 as its substitute, a stored
  // -2 with 0. The max keeps the upper bound from falling below 0 when stageLength is 0.
  const int lastStageStep = std::max(stageLength - 1, 0);
  stageProgress =
      Game::KeptInRange(storedStage, 0, lastStageStep, storedStage < 0 ? 0 : lastStageStep,
                        Const::PREFS_STAGE_PROGRESS);
  idSkinLevel = Game::KeptInRange(prefs.GetInt(Const::PREFS_ID_SKIN_LEVEL, 0), 0,
                                  std::max(maxSkins - 1, 0), 0, Const::PREFS_ID_SKIN_LEVEL);
  // Raised only once every field is loaded and checked, so listeners don't see a half-restored
  // state.
  Events::AmountCoinsChanged();
  Events::ProgressLevelSkinChanged(false);
}

void PlayerState::SaveWeapons() {
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
    if (weapon) weapon->Save();
}

void PlayerState::LoadWeapons() {
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
    if (weapon) weapon->Load();
}

}  // namespace BaseCore

namespace BaseCore {

// The members that track resets during a run are left out, so only authored values and progress
// fields are registered.
void PlayerState::Reflect(::engine::TypeBuilder<PlayerState>& type) {
  type.Field("_resetAtStart", &PlayerState::_resetAtStart)
      .Field("_coins", &PlayerState::_coins)
      .Field("_coinsTest", &PlayerState::_coinsTest)
      .Field("currentWeaponType", &PlayerState::currentWeaponType)
      .Field("_allWeapons", &PlayerState::_allWeapons)
      .Field("stageLength", &PlayerState::stageLength)
      .Field("stageProgress", &PlayerState::stageProgress)
      .Field("maxSkins", &PlayerState::maxSkins)
      .Field("idSkinLevel", &PlayerState::idSkinLevel);
}

}  // namespace BaseCore
