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

  // Ignored until the game controller has finished its initiation. A weapon on trial that the
  // player has not received is swapped for the shotgun first.
  void Touch();
  void SwitchWeapons(BaseCore::WeaponType weapon);

  void OnPointerDown(const engine::PointerEventData& data) override;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerGameStarted();
  void HandlerLevelCreatedComplete(Level& level, int levelNumber);
};
ENGINE_REGISTER(ButtonStartLevel)

}  // namespace Game::UI
