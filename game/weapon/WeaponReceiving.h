#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game::Weapon {

// The little 3D showcase behind the win and weapon-receiving screens: its own camera and one
// model per weapon (at the index of its type), or the bag of money.
class WeaponReceiving : public engine::Component {
  ENGINE_TYPE(WeaponReceiving);

  // Shows the weapon the player opens next. Every caller passes that weapon, so the argument
  // only documents the call.
  void TurnOn(BaseCore::WeaponType weapon);
  void TurnOnMoney();
  // Hides the camera, the money and every weapon model.
  void TurnOff();

 protected:
  void Awake() override { TurnOff(); }

 private:
  void HideModels();

  engine::Ref<engine::GameObject> _camera;
  std::vector<engine::Ref<engine::GameObject>> _models;
  engine::Ref<engine::GameObject> _modelMoney;
};
ENGINE_REGISTER(WeaponReceiving)

}  // namespace Game::Weapon
