/*
 * Switches the objects of the showcase on and off: a camera, the weapon models and the money
 * model. TurnOn clears only the other weapon models and TurnOnMoney clears nothing, so TurnOff
 * belongs between showing one and showing the other.
 */
#include "game/weapon/WeaponReceiving.h"

#include "core/App.h"
#include "core/PlayerState.h"

namespace Game::Weapon {

void WeaponReceiving::HideModels() {
  for (const engine::Ref<engine::GameObject>& model : _models)
    if (model) model->SetActive(false);
}

void WeaponReceiving::TurnOff() {
  if (_modelMoney) _modelMoney->SetActive(false);
  HideModels();
  if (_camera) _camera->SetActive(false);
}

void WeaponReceiving::TurnOn(BaseCore::WeaponType /*weapon*/) {
  // Hides the previous weapon first, so at most one model is visible afterwards.
  HideModels();
  if (_camera) _camera->SetActive(true);
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  if (!state) return;
  // The model comes from the player state, not from the argument. An index outside the list, or an
  // empty slot, leaves the camera on with no weapon shown.
  const auto index = static_cast<size_t>(state->NextOpenWeapon());
  if (index < _models.size() && _models[index]) _models[index]->SetActive(true);
}

void WeaponReceiving::TurnOnMoney() {
  if (_modelMoney) _modelMoney->SetActive(true);
  if (_camera) _camera->SetActive(true);
}

}  // namespace Game::Weapon

namespace Game::Weapon {

// TurnOn is not offered as an operation, unlike the two calls that take no argument.
void WeaponReceiving::Reflect(::engine::TypeBuilder<WeaponReceiving>& type) {
  type.Field("_camera", &WeaponReceiving::_camera)
      .Field("_models", &WeaponReceiving::_models)
      .Field("_modelMoney", &WeaponReceiving::_modelMoney)
      .Operation("TurnOff", &WeaponReceiving::TurnOff)
      .Operation("TurnOnMoney", &WeaponReceiving::TurnOnMoney);
}

}  // namespace Game::Weapon
