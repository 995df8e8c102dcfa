#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/Enums.h"
#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/weapon/WeaponPresets.h"

namespace BaseCore {

// The player's progress outside the levels: coins, the selected weapon, every weapon asset and
// the stage progress of the location skins. It keeps itself in the preference store; the
// weapons keep themselves in their save files.
class PlayerState : public engine::Asset {
  ENGINE_TYPE(PlayerState);

  // The selected weapon; also its index in AllWeapons.
  WeaponType currentWeaponType = WeaponType::Shotgun;
  // Completed levels per stage of the location skins.
  int stageLength = 5;
  // Completed levels in the current stage.
  int stageProgress = 0;
  int maxSkins = 6;
  // Current location skin, 0 .. maxSkins - 1.
  int idSkinLevel = 0;

  float AmountCoins() const { return _coins; }
  // At the index of their WeaponType; an element may be empty.
  const std::vector<engine::Ref<Game::Weapon::WeaponPresets>>& AllWeapons() const {
    return _allWeapons;
  }
  // The selected weapon; null when its element is empty or missing.
  Game::Weapon::WeaponPresets* Weapon() const;

  // Coins change by whole amounts and are stored at once.
  void AddCoins(int value);
  // No lower bound: the buyer checks the price first.
  void ReduceCoins(int value);
  // Adds coins in memory and to the preference store without writing it: the caller writes the
  // store once, with what else the coins come with (the win screen's reward and the next level).
  void CreditCoins(int value);
  // Pays `price` for what `purchase` changes in `weapon`, as one saved change: the weapon's save
  // files are written before the coins, so a run cut short in between keeps the purchase (and
  // the coins), never the payment alone. What `purchase` reports already counts the payment.
  void BuyForCoins(int price, Game::Weapon::WeaponPresets& weapon,
                   const std::function<void()>& purchase);
  // What an ad paid for in a weapon reaches its save files at once.
  void SaveWeapon(Game::Weapon::WeaponPresets& weapon);

  // The closed weapon whose unlock window holds the current level number, the lowest index
  // winning; never the starting weapon. End when there is none.
  WeaponType NextOpenWeapon() const;
  void ProgressOpenWeaponUp();
  // Marks the selected weapon as received (reported the first time) and saves the weapons.
  void ReceiveWeapons();
  // Opens a weapon: it joins the weapon lists of the level and of the garage. Not saved here.
  void OpenWeapon(Game::Weapon::WeaponPresets& weapon);

  // Starting values for everything, stored at once. The weapon save files on disk are first moved
  // aside (once a run) to <file>.reset, so a reset never destroys progress for good.
  void Reset();
  // The reset of a first start. When no version was stored but weapon save files are on disk,
  // the preferences were lost, not the progress: the weapons keep what their files hold and
  // everything else starts over.
  void FirstStartReset();
  // Whether any weapon has a save file on disk.
  bool HasWeaponSaves() const;
  void Save();
  // Reset instead when the asset says so.
  void Load();
  void SaveWeapons();
  // The weapon NextOpenWeapon names; null for End.
  Game::Weapon::WeaponPresets* WeaponToOpen() const;

 private:
  void LoadWeapons();
  void ResetProgress(bool keepWeaponSaves);
  void SetAsideWeaponSaves();
  // One line saying why a first start reset the progress and where the old files went.
  void ReportFirstStartReset() const;

  bool _resetAtStart = false;
  float _coins = 0.0f;
  // Coins a reset gives when above 0: a testing aid.
  float _coinsTest = 50000.0f;
  std::vector<engine::Ref<Game::Weapon::WeaponPresets>> _allWeapons;
  bool _weaponSavesSetAside = false;
  int _weaponFilesSetAside = 0;
  std::optional<bool> _firstStartKeepsWeaponSaves;
};
ENGINE_REGISTER(PlayerState)

}  // namespace BaseCore
