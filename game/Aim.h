#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/image.h"

namespace Game {

// The aiming mark in the centre of the screen, shown while the player aims. The shooting hides it
// while a reload runs and when the player dies.
class Aim : public engine::Component {
  ENGINE_TYPE(Aim);

  bool IsActive() const { return _isActive; }
  void Show();
  void Hide();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPlayerBeganAim() { Show(); }
  void OnPlayerShot() {}
  void OnPlayerStartedMoving() { Hide(); }

  engine::Ref<engine::Image> _imageAim;
  bool _isActive = false;
  bool _subscribed = false;
};
ENGINE_REGISTER(Aim)

}  // namespace Game
