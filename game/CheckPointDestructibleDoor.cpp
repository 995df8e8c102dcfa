/*
 * Handles a door kick from arrival to breakage. Achieved shows the overlay only for a door that
 * stops the player; MakeDamageDoor hides it again and starts BreakDoor, which applies the effects
 * after a short wait.
 */
#include "game/CheckPointDestructibleDoor.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/VibrationSettings.h"
#include "game/CameraController.h"
#include "game/ui/UIController.h"

namespace Game {

namespace {
// Delay between the call to MakeDamageDoor and the blow, so the door breaks with the kick's
// impact.
constexpr float kKickLandsSeconds = 0.3f;
}

void CheckPointDestructibleDoor::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  if (!NeedStopMove()) return;
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get())
    ui->ShowUICheckPointDestructibleDoor();
}

void CheckPointDestructibleDoor::MakeDamageDoor() {
  if (NeedStopMove()) {
    if (UI::UIController* ui = BaseCore::Controllers::UI.Get())
      ui->HideUICheckPointDestructibleDoor();
  }
  StartRoutine(BreakDoor());
}

// Shake, vibration and damage all follow the same wait, so they coincide. The door reference must
// be set, as it is used untested.
engine::Routine CheckPointDestructibleDoor::BreakDoor() {
  co_await engine::WaitSeconds(kKickLandsSeconds);
  CameraController::ShakeCurrent(_shakeDecayStart, _shakeIntensityStart);
  if (const BaseCore::VibrationSettings* vibration = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibration->DestructibleDoor);
  DestructibleDoor& door = *_destructibleDoor;
  door.TakeDamage();
  // Raised after TakeDamage, so the door has already been hit when the event goes out.
  BaseCore::Events::MakeDamageDoor(door);
}

}  // namespace Game

namespace Game {

void CheckPointDestructibleDoor::Reflect(::engine::TypeBuilder<CheckPointDestructibleDoor>& type) {
  type.Base<CheckPoint>()
      .Field("_behaviorCheckPoint", &CheckPointDestructibleDoor::_behaviorCheckPoint)
      .Field("_destructibleDoor", &CheckPointDestructibleDoor::_destructibleDoor)
      .Field("_shakeDecayStart", &CheckPointDestructibleDoor::_shakeDecayStart)
      .Field("_shakeIntensityStart", &CheckPointDestructibleDoor::_shakeIntensityStart);
}

}  // namespace Game
