#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace Game::Weapon {

// The little 3D showcase of the win and weapon-receiving screens: its own camera and one model
// per weapon (at the index of its type), or the bag of money. The camera draws into the
// screen's window for it, following that window as it grows in and out.
class WeaponReceiving : public engine::Component {
  ENGINE_TYPE(WeaponReceiving);

  // Shows the weapon the player opens next inside `window` (the whole screen without one).
  // Every caller passes that weapon, so the argument only documents the call.
  void TurnOn(BaseCore::WeaponType weapon, engine::RectTransform* window = nullptr);
  void TurnOnMoney();
  // Hides the camera, the money and every weapon model.
  void TurnOff();

 protected:
  void Awake() override { TurnOff(); }
  void LateUpdate() override;

 private:
  void HideModels();
  void FitCameraToWindow();

  engine::Ref<engine::GameObject> _camera;
  std::vector<engine::Ref<engine::GameObject>> _models;
  engine::Ref<engine::GameObject> _modelMoney;
  engine::Ref<engine::RectTransform> _window;
};
ENGINE_REGISTER(WeaponReceiving)

}  // namespace Game::Weapon
