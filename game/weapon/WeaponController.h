#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "game/AnimationController.h"
#include "game/ShootingController.h"
#include "game/weapon/ObjectWeapon.h"

namespace Game::Weapon {

class WeaponPresets;

// The weapon in the player's hands and the list of open weapons the player can switch between
// with the level's arrows. A new current weapon brings its own model, whose muzzle flash and
// shot sound go to the shooting and whose animators go to the hands animation, with the parts
// of every parameter's completed level shown.
class WeaponController : public engine::Component {
  ENGINE_TYPE(WeaponController);

  // Makes the weapon current and announces it; a weapon of the current type changes nothing.
  void SetWeapons(WeaponPresets& presets);
  // Puts the asset's model under the root and keeps it as the current model.
  void CreateWeapon(WeaponPresets& presets);
  // Empties the list of open weapons.
  void ResetWeapon();
  // Adds an open weapon once; the change is announced even when it was there already.
  void AddWeapons(BaseCore::WeaponType type);
  // Shows the parts of every parameter's completed level on the current model.
  void UpdateAllModel();
  void UpdateModel(BaseCore::ParamType paramType, int level);

  // The model in the hands; null before the first weapon or when the asset names no model.
  ObjectWeapon* CurrentWeapon() const { return _currentWeapon.Get(); }
  WeaponPresets* CurrentPresets() const { return _weaponPresets.Get(); }
  const std::vector<BaseCore::WeaponType>& AllWeapons() const { return _allWeapons; }
  int Count() const { return static_cast<int>(_allWeapons.size()); }
  int Selected() const { return _selected; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsActive() const;
  void HandlerUpgradeWeaponParam(BaseCore::ParamType paramType, int level);
  void HandlerButtonWeaponChangeLeft();
  void HandlerButtonWeaponChangeRight();
  void SelectAndSet();

  engine::Ref<engine::GameObject> _root;
  engine::Ref<ShootingController> _shootingController;
  engine::Ref<AnimationController> _animationController;
  engine::Ref<ObjectWeapon> _currentWeapon;
  engine::Ref<WeaponPresets> _weaponPresets;
  std::vector<BaseCore::WeaponType> _allWeapons;
  int _selected = 0;
  bool _subscribed = false;
};
ENGINE_REGISTER(WeaponController)

}  // namespace Game::Weapon
