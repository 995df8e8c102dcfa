/*
 * Switches the showcase's camera and models on and off and keeps the camera's viewport on a UI
 * window. The turn-on methods set `_window` before fitting the camera, and LateUpdate repeats the
 * fit while the camera is active. TurnOff clears the window and is the one place that hides the
 * money model.
 */
#include "game/weapon/WeaponReceiving.h"

#include <algorithm>

#include "core/App.h"
#include "core/PlayerState.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"

namespace Game::Weapon {

void WeaponReceiving::HideModels() {
  for (const engine::Ref<engine::GameObject>& model : _models)
    if (model) model->SetActive(false);
}

void WeaponReceiving::TurnOff() {
  if (_modelMoney) _modelMoney->SetActive(false);
  HideModels();
  if (_camera) _camera->SetActive(false);
  _window = nullptr;
}

void WeaponReceiving::LateUpdate() {
  if (_camera && _camera->activeSelf()) FitCameraToWindow();
}

// Callers check `_camera` first, as it is dereferenced here without a test.
void WeaponReceiving::FitCameraToWindow() {
  engine::Camera* camera = _camera->GetComponent<engine::Camera>();
  if (!camera) return;
  if (!_window) {
    camera->SetRect({0.0f, 0.0f, 1.0f, 1.0f});
    return;
  }
  // The viewport is given in fractions of the screen, hence the division: a window 480 pixels wide
  // on a screen of 1920 gets a width of 0.25.
  const engine::Screen& screen = scene().GetSystem<engine::Screen>();
  const glm::vec2 size(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  const engine::Rect window = _window->GetScreenRect();
  // A window scaled away (before it grows in) leaves nothing to draw.
  camera->SetRect({window.x / size.x, window.y / size.y, std::max(window.width, 0.0f) / size.x,
                   std::max(window.height, 0.0f) / size.y});
}

void WeaponReceiving::TurnOn(BaseCore::WeaponType /*weapon*/, engine::RectTransform* window) {
  HideModels();
  // Set before the fit below, so the camera doesn't start with the previous window's rectangle.
  _window = engine::Ref<engine::RectTransform>(window);
  if (_camera) _camera->SetActive(true);
  if (_camera) FitCameraToWindow();
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  if (!state) return;
  // A negative number would become a huge index in the cast and fail the bounds check, leaving no
  // weapon model shown.
  const auto index = static_cast<size_t>(state->NextOpenWeapon());
  if (index < _models.size() && _models[index]) _models[index]->SetActive(true);
}

void WeaponReceiving::TurnOnMoney() {
  if (_modelMoney) _modelMoney->SetActive(true);
  _window = nullptr;
  if (_camera) _camera->SetActive(true);
  if (_camera) FitCameraToWindow();
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void WeaponReceiving::Reflect(::engine::TypeBuilder<WeaponReceiving>& type) {
  type.Field("_camera", &WeaponReceiving::_camera)
      .Field("_models", &WeaponReceiving::_models)
      .Field("_modelMoney", &WeaponReceiving::_modelMoney)
      .Operation("TurnOff", &WeaponReceiving::TurnOff)
      .Operation("TurnOnMoney", &WeaponReceiving::TurnOnMoney);
}

}  // namespace Game::Weapon
