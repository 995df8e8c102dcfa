/*
 * Owns the one weapon model in the player's hands and swaps it on request. The left and right
 * buttons step _selected, SelectAndSet writes the choice to the player state, and SetWeapons
 * replaces the model, hands its parts to the shooting and animation controllers and announces the
 * change. Upgrade events go straight to the current model, which picks the parts to show.
 */
#include "game/weapon/WeaponController.h"

#include <algorithm>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/InfoDebug.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "game/AnimationController.h"
#include "game/Level.h"
#include "game/ShootingController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game::Weapon {

using BaseCore::Events;

void WeaponController::Start() {
  Events::UpgradeWeaponParam.Subscribe(this, &WeaponController::HandlerUpgradeWeaponParam);
  Events::ButtonWeaponChangeLeft.Subscribe(this, &WeaponController::HandlerButtonWeaponChangeLeft);
  Events::ButtonWeaponChangeRight.Subscribe(this,
                                            &WeaponController::HandlerButtonWeaponChangeRight);
  _subscribed = true;
}

// If Start never ran there is nothing to unsubscribe.
void WeaponController::OnDestroy() {
  if (!_subscribed) return;
  Events::UpgradeWeaponParam.Unsubscribe(this, &WeaponController::HandlerUpgradeWeaponParam);
  Events::ButtonWeaponChangeLeft.Unsubscribe(this,
                                             &WeaponController::HandlerButtonWeaponChangeLeft);
  Events::ButtonWeaponChangeRight.Unsubscribe(this,
                                              &WeaponController::HandlerButtonWeaponChangeRight);
}

// Gates the two change buttons only; SetWeapons works in any kind of level.
bool WeaponController::IsActive() const {
  const Level* level = BaseCore::Controllers::Level.Get();
  return level && level->GameType == BaseCore::GameType::Shooting;
}

// Weapons are compared by type, so setting the held type again keeps its model and raises no
// event. The presets must be stored before UpdateAllModel, which reads them, and the event comes
// last so that listeners find the new weapon fully in place.
void WeaponController::SetWeapons(WeaponPresets& presets) {
  if (_weaponPresets && _weaponPresets->type == presets.type) return;
  if (ObjectWeapon* model = _currentWeapon.Get()) model->Delete();
  _currentWeapon = nullptr;
  CreateWeapon(presets);
  _weaponPresets = &presets;
  _selected = static_cast<int>(presets.type);
  // If creation failed, the controllers are given nulls, which replace their pointers into the
  // deleted model.
  ObjectWeapon* model = _currentWeapon.Get();
  if (ShootingController* shooting = _shootingController.Get())
    shooting->Initiation(
        model ? model->ExplosionFireFX.Get() : nullptr,
        model ? model->ExplosionFireAS.Get() : nullptr,
        model && model->ExplosionFireFX ? &model->ExplosionFireFX->transform() : nullptr);
  if (AnimationController* animation = _animationController.Get())
    animation->Initiation(model ? model->AnimatorHands.Get() : nullptr,
                          model ? model->AnimatorGun.Get() : nullptr);
  UpdateAllModel();
  Events::ChangingWeapons(presets);
}

// On either failure _currentWeapon is left empty, and the callers check for that.
void WeaponController::CreateWeapon(WeaponPresets& presets) {
  const engine::GameObject* prefab = presets.Prefab.Get();
  if (!prefab) {
    BaseCore::InfoDebug::LogError("weapon " + presets.nameWeapon + ": Prefab names no model");
    return;
  }
  engine::Transform* parent = _root ? &_root->transform() : &transform();
  engine::GameObject& copy = scene().Instantiate(*prefab, parent);
  _currentWeapon = copy.GetComponent<ObjectWeapon>();
  if (!_currentWeapon) {
    BaseCore::InfoDebug::LogError("weapon " + presets.nameWeapon +
                                  ": Prefab has no ObjectWeapon component");
    // Without its component the copy could not be tracked or deleted later, so it is removed at
    // once.
    scene().Destroy(copy);
  }
}

void WeaponController::ResetWeapon() {
  _allWeapons.clear();
  _selected = 0;
}

// A type already listed is not added twice, but the event is raised either way.
void WeaponController::AddWeapons(BaseCore::WeaponType type) {
  if (std::find(_allWeapons.begin(), _allWeapons.end(), type) == _allWeapons.end())
    _allWeapons.push_back(type);
  Events::CountWeaponsChanged();
}

// Brings a new model, which starts with its prefab's parts, to the completed level of every
// parameter.
void WeaponController::UpdateAllModel() {
  if (!_weaponPresets) return;
  for (const WeaponParam& param : _weaponPresets->weaponParams)
    UpdateModel(param.type, param.LevelComplete());
}

void WeaponController::UpdateModel(BaseCore::ParamType paramType, int level) {
  if (ObjectWeapon* model = _currentWeapon.Get()) model->UpdateModel(paramType, level);
}

void WeaponController::HandlerUpgradeWeaponParam(BaseCore::ParamType paramType, int level) {
  UpdateModel(paramType, level);
}

// Wraps at the start: with Count() at 4, stepping left from 0 gives -1, which becomes 3.
void WeaponController::HandlerButtonWeaponChangeLeft() {
  if (!IsActive() || _allWeapons.empty()) return;
  _selected -= 1;
  if (_selected < 0) _selected = Count() - 1;
  SelectAndSet();
}

// Wraps at the end: with Count() at 4, stepping right from 3 gives 4, which becomes 0.
void WeaponController::HandlerButtonWeaponChangeRight() {
  if (!IsActive() || _allWeapons.empty()) return;
  _selected += 1;
  if (_selected > Count() - 1) _selected = 0;
  SelectAndSet();
}

// The type is written to the player state before Weapon() is asked for the presets. If it returns
// none, the current model stays.
void WeaponController::SelectAndSet() {
  BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  if (!state) return;
  state->currentWeaponType = static_cast<BaseCore::WeaponType>(_selected);
  if (WeaponPresets* presets = state->Weapon()) SetWeapons(*presets);
}

}  // namespace Game::Weapon

namespace Game::Weapon {

// Besides the scene references, two methods without arguments are registered as operations under
// their names.
void WeaponController::Reflect(::engine::TypeBuilder<WeaponController>& type) {
  type.Field("_root", &WeaponController::_root)
      .Field("_shootingController", &WeaponController::_shootingController)
      .Field("_animationController", &WeaponController::_animationController)
      .Operation("ResetWeapon", &WeaponController::ResetWeapon)
      .Operation("UpdateAllModel", &WeaponController::UpdateAllModel);
}

}  // namespace Game::Weapon
