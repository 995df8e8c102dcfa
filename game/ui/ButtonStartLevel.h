#pragma once

#include "core/Enums.h"
#include "engine/core/bound_event.h"
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/ui/pointer_events.h"

namespace Game {
class Level;
}

namespace Game::UI {

// The start button of a level: shown when a level is built, hidden once play starts. Its touch
// makes the start-checkpoint overlay fade out, and that fade's end starts the game.
class ButtonStartLevel : public engine::Component, public engine::IPointerDownHandler {
  ENGINE_TYPE(ButtonStartLevel);

  // Runs on every accepted touch.
  engine::BoundEvent OnTouch;

  // Before the game controller has finished its initiation the touch is remembered and acts as
  // soon as the initiation ends. A weapon on trial that the player has not received is swapped
  // for the shotgun first.
  void Touch();
  // A touch came before the game could start and waits for it.
  bool IsTouchWaiting() const { return _touchWaiting; }
  void SwitchWeapons(BaseCore::WeaponType weapon);

  void OnPointerDown(const engine::PointerEventData& data) override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static bool GameAcceptsTouch();
  void HandlerGameStarted();
  void HandlerLevelCreatedComplete(Level& level, int levelNumber);

  bool _touchWaiting = false;
};
ENGINE_REGISTER(ButtonStartLevel)

}  // namespace Game::UI
