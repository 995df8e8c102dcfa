#include "game/Aim.h"

#include "core/Events.h"

namespace Game {

using BaseCore::Events;

void Aim::Start() {
  Events::PlayerBeganAim.Subscribe(this, &Aim::HandlerPlayerBeganAim);
  Events::PlayerShot.Subscribe(this, &Aim::HandlerPlayerShot);
  Events::PlayerStartedMoving.Subscribe(this, &Aim::HandlerPlayerStartedMoving);
  _subscribed = true;
  if (_imageAim) _imageAim->SetEnabled(false);
}

void Aim::OnDestroy() {
  if (!_subscribed) return;
  Events::PlayerBeganAim.Unsubscribe(this, &Aim::HandlerPlayerBeganAim);
  Events::PlayerShot.Unsubscribe(this, &Aim::HandlerPlayerShot);
  Events::PlayerStartedMoving.Unsubscribe(this, &Aim::HandlerPlayerStartedMoving);
}

void Aim::Show() {
  _isActive = true;
  if (_imageAim) _imageAim->SetEnabled(true);
}

void Aim::Hide() {
  _isActive = false;
  if (_imageAim) _imageAim->SetEnabled(false);
}

}  // namespace Game
