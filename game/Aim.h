#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game {

// The aiming mark in the middle of the screen, shown while the player aims. An aim shows it and
// walking on hides it; the shooting hides it for a reload and at death and shows it again after
// a reload if the finger is still down.
class Aim : public engine::Component {
  ENGINE_TYPE(Aim) { type.Field("_imageAim", &Aim::_imageAim); }

  bool IsActive() const { return _isActive; }
  void Show();
  void Hide();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerPlayerBeganAim() { Show(); }
  void HandlerPlayerShot() {}
  void HandlerPlayerStartedMoving() { Hide(); }

  engine::Ref<engine::Image> _imageAim;
  bool _isActive = false;
  bool _subscribed = false;
};
ENGINE_REGISTER(Aim)

}  // namespace Game
