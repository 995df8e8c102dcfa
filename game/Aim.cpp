/*
 * Shows and hides the aiming image and keeps _isActive in step with the latest Show or Hide. A
 * missing image is skipped without affecting that state.
 */
#include "game/Aim.h"

#include "core/Events.h"

namespace Game {

using BaseCore::Events;

void Aim::Start() {
  Events::PlayerBeganAim.Subscribe(this, &Aim::OnPlayerBeganAim);
  Events::PlayerShot.Subscribe(this, &Aim::OnPlayerShot);
  Events::PlayerStartedMoving.Subscribe(this, &Aim::OnPlayerStartedMoving);
  _subscribed = true;
  // The image starts hidden, whatever state it was authored in.
  if (engine::Image* image = _imageAim.Get()) image->SetEnabled(false);
}

void Aim::OnDestroy() {
  // An object destroyed before Start ran has no subscriptions to take back.
  if (!_subscribed) return;
  Events::PlayerBeganAim.Unsubscribe(this, &Aim::OnPlayerBeganAim);
  Events::PlayerShot.Unsubscribe(this, &Aim::OnPlayerShot);
  Events::PlayerStartedMoving.Unsubscribe(this, &Aim::OnPlayerStartedMoving);
}

void Aim::Show() {
  _isActive = true;
  if (engine::Image* image = _imageAim.Get()) image->SetEnabled(true);
}

void Aim::Hide() {
  _isActive = false;
  if (engine::Image* image = _imageAim.Get()) image->SetEnabled(false);
}

}  // namespace Game

namespace Game {

void Aim::Reflect(::engine::TypeBuilder<Aim>& type) {
  type.Field("_imageAim", &Aim::_imageAim);
}

}  // namespace Game
