#include "core/PlayerState.h"

#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Platform.h"
#include "core/analytics/Analytics.h"
#include "engine/storage/prefs.h"
#include "game/GameController.h"
#include "game/LevelSkinManager.h"
#include "game/weapon/WeaponController.h"
#include "helpers/Utils.h"

namespace BaseCore {

namespace {

// Level numbers start at 1, so 0 lies outside every unlock window.
int CurrentLevelNumber() {
  return Controllers::Game ? Controllers::Game->CurrentLevelNumber() : 0;
}

void StoreCoins(float coins) {
  Platform::Prefs().SetFloat(Const::PREFS_COINS, coins);
  Platform::FlushPrefs();
}

}  // namespace

Game::Weapon::WeaponPresets* PlayerState::Weapon() const {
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

Game::Weapon::WeaponPresets* PlayerState::WeaponToOpen() const {
  const int level = CurrentLevelNumber();
  for (size_t i = 1; i < _allWeapons.size(); ++i) {
    Game::Weapon::WeaponPresets* weapon = _allWeapons[i].Get();
    if (!weapon || weapon->IsOpen) continue;
    if (weapon->intervalProgress.x <= level && level <= weapon->intervalProgress.y) return weapon;
  }
  return nullptr;
}

WeaponType PlayerState::NextOpenWeapon() const {
  const Game::Weapon::WeaponPresets* weapon = WeaponToOpen();
  return weapon ? weapon->type : WeaponType::End;
}

void PlayerState::ProgressOpenWeaponUp() {
  if (Game::Weapon::WeaponPresets* weapon = WeaponToOpen()) weapon->openProgress += 1;
}

void PlayerState::ReceiveWeapons() {
  Game::Weapon::WeaponPresets* weapon = Weapon();
  if (!weapon) return;
  if (!weapon->IsReceived)
    Analytics::WeaponsUpgraded(weapon->type, weapon->currentLevel, CurrentLevelNumber(),
                               EngineHelpers::Utils::RoundToInt(_coins));
  weapon->IsReceived = true;
  SaveWeapons();
}

void PlayerState::Reset() {
  currentWeaponType = WeaponType::Shotgun;
  stageProgress = 0;
  idSkinLevel = 0;
  _coins = _coinsTest > 0.0f ? _coinsTest : 0.0f;
  for (const engine::Ref<Game::Weapon::WeaponPresets>& weapon : _allWeapons)
    if (weapon) weapon->ResetAllParams();
  Events::AmountCoinsChanged();
  if (Controllers::WeaponsController) {
    if (Game::Weapon::WeaponPresets* weapon = Weapon())
      Controllers::WeaponsController->SetWeapons(*weapon);
  }
  if (Controllers::SkinLevel) Controllers::SkinLevel->ResetProgress();
  Save();
  SaveWeapons();
}

void PlayerState::Save() {
  engine::PreferenceStore& prefs = Platform::Prefs();
  prefs.SetInt(Const::PREFS_SELECTED_WEAPON, static_cast<int32_t>(currentWeaponType));
  prefs.SetFloat(Const::PREFS_COINS, _coins);
  prefs.SetInt(Const::PREFS_STAGE_PROGRESS, stageProgress);
  prefs.SetInt(Const::PREFS_ID_SKIN_LEVEL, idSkinLevel);
  Platform::FlushPrefs();
}

void PlayerState::Load() {
  if (_resetAtStart) {
    Reset();
    return;
  }
  const engine::PreferenceStore& prefs = Platform::Prefs();
  currentWeaponType = static_cast<WeaponType>(prefs.GetInt(Const::PREFS_SELECTED_WEAPON, 0));
  LoadWeapons();
  _coins = prefs.GetFloat(Const::PREFS_COINS, 0.0f);
  stageProgress = prefs.GetInt(Const::PREFS_STAGE_PROGRESS, 0);
  idSkinLevel = prefs.GetInt(Const::PREFS_ID_SKIN_LEVEL, 0);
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
