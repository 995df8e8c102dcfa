#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"
#include "game/garage/UpgradeScreen.h"
#include "game/garage/WeaponGarage.h"

namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Garage {

// The garage created from its template at start-up: the workshop between levels, with its own
// camera, a workshop character, a bench and one showcase model per weapon. It shows the
// current weapon with its upgrade screen; when a bought step completes a parameter level the
// screen goes, the character works at the bench ("IsWork" on the camera's and the character's
// animators) and the weapon shows its new part. It is off while a level is played.
class Garage : public engine::Component {
  ENGINE_TYPE(Garage);

  static constexpr float kWorkDuration = 1.5f;
  static constexpr float kBackFromBench = 0.3f;
  static constexpr float kAfterNewPart = 0.1f;

  ::Game::Garage::UpgradeScreen* UpgradeScreen() const { return _upgradeScreen.Get(); }
  ::Game::Garage::UpgradeScreen* GetUpgradeScreen() const { return _upgradeScreen.Get(); }

  // Empties the models of the weapons the player can switch between.
  void ResetWeapon();
  // Adds the model of an open weapon once.
  void AddWeapons(BaseCore::WeaponType type);
  // Shows the garage with the player's current weapon and its upgrade screen.
  void TurnOn();
  // Leaves the garage; a weapon looked at but not received gives way to the shotgun.
  void TurnOff();
  // The arrows between open weapons; ignored while the character works at the bench.
  void ButtonWeaponChangeLeft();
  void ButtonWeaponChangeRight();
  // The weapon on show, taken for a watched rewarded ad.
  void TouchReceiveButton();

  int Count() const { return static_cast<int>(_weaponModels.size()); }
  bool IsWork() const { return _isWork; }
  int Selected() const { return _selected; }
  WeaponGarage* CurrentWeaponModel() const { return _currentWeaponModel.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void HandlerUpgradeWeaponParam(BaseCore::ParamType paramType, int level);
  engine::Routine ShowWork(BaseCore::ParamType paramType, int level);
  void ChangeWeapon(int step);
  void ShowCurrentWeapon();
  void SetWeaponModel(const Weapon::WeaponPresets& weapon);
  void UpdateAllModel();
  void SetWork(bool value);

  engine::Ref<::Game::Garage::UpgradeScreen> _upgradeScreen;
  engine::Ref<engine::GameObject> _receiveButton;
  engine::Ref<engine::Animator> _animatorMan;
  engine::Ref<engine::Animator> _animatorCamera;
  // One model per weapon, indexed by weapon type.
  std::vector<engine::Ref<WeaponGarage>> _allWeaponModels;
  bool _isWork = false;
  engine::Ref<Weapon::WeaponPresets> _weapon;
  std::vector<engine::Ref<WeaponGarage>> _weaponModels;
  engine::Ref<WeaponGarage> _currentWeaponModel;
  int _selected = 0;
};
ENGINE_REGISTER(Garage)

}  // namespace Game::Garage
