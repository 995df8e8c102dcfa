/*
 * Turns player events and direct calls into animator parameters on the hands and the gun. The
 * event handlers, Dead and Revive go through Play, which drops the request unless a shooting level
 * is running and both animators are set. Play also owns the idle state: Idle starts a routine that
 * asks for Investigate at intervals, and the other states that change the pose end it through
 * LeaveIdle. Initiation has to supply the animators, unless the scene fields did, before anything
 * shows. LegKick bypasses Play and its conditions.
 */
#include "game/AnimationController.h"

#include <cmath>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "engine/math/random.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/weapon/WeaponController.h"
#include "game/weapon/WeaponPresets.h"

namespace Game {

using BaseCore::AnimationType;
using BaseCore::Const;
using BaseCore::Controllers;
using BaseCore::Events;

namespace {

// The weapon controller's current presets win; the player state's weapon stands in when there is
// no controller or it has no presets. The result is null when neither source has one, so callers
// must test it.
const Weapon::WeaponPresets* CurrentWeaponPresets() {
  if (const Weapon::WeaponController* weapons = Controllers::WeaponsController.Get())
    if (const Weapon::WeaponPresets* presets = weapons->CurrentPresets()) return presets;
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  return state ? state->Weapon() : nullptr;
}

}  // namespace

// Each subscription here has its counterpart in OnDestroy, so a new handler must be added in both
// places.
void AnimationController::Start() {
  Events::PlayerBeganAim.Subscribe(this, &AnimationController::HandlerPlayerBeganAim);
  Events::PlayerShot.Subscribe(this, &AnimationController::HandlerPlayerShot);
  Events::PlayerReload.Subscribe(this, &AnimationController::HandlerPlayerReload);
  Events::PlayerStartedMoving.Subscribe(this, &AnimationController::HandlerPlayerStartedMoving);
  Events::PlayerStopped.Subscribe(this, &AnimationController::HandlerPlayerStopped);
  _subscribed = true;
}

void AnimationController::OnDestroy() {
  // A component destroyed before its Start ran has no subscriptions to take back.
  if (!_subscribed) return;
  Events::PlayerBeganAim.Unsubscribe(this, &AnimationController::HandlerPlayerBeganAim);
  Events::PlayerShot.Unsubscribe(this, &AnimationController::HandlerPlayerShot);
  Events::PlayerReload.Unsubscribe(this, &AnimationController::HandlerPlayerReload);
  Events::PlayerStartedMoving.Unsubscribe(this, &AnimationController::HandlerPlayerStartedMoving);
  Events::PlayerStopped.Unsubscribe(this, &AnimationController::HandlerPlayerStopped);
}

void AnimationController::Initiation(engine::Animator* animatorHands,
                                     engine::Animator* animatorGun) {
  _animatorHands = animatorHands;
  _animatorGun = animatorGun;
}

// Without a registered level this is false, so Play ignores requests until one exists.
bool AnimationController::IsActive() const {
  const Level* level = Controllers::Level.Get();
  return level && level->GameType == BaseCore::GameType::Shooting;
}

// With no registered player the answer is false, so the handlers treat that case as alive.
bool AnimationController::IsPlayerDead() const {
  const Player* player = Controllers::Player.Get();
  return player && player->State == BaseCore::StatePlayerType::Dead;
}

void AnimationController::Dead() {
  Play(AnimationType::Death);
}

void AnimationController::Revive() {
  // The flag is set before Idle is requested, because the idle loop reads it when choosing its
  // first wait.
  _isfirstIdle = true;
  // Revive clears the death flag on both animators; Idle then restarts the loop that the Revive
  // case has just stopped.
  Play(AnimationType::Revive);
  Play(AnimationType::Idle);
}

// Each animator is tested on its own, so the kick still plays on those that are set when another
// is missing.
void AnimationController::LegKick() {
  for (engine::Animator* animator :
       {_animatorHands.Get(), _animatorGun.Get(), _animatorLegKick.Get()})
    if (animator) animator->SetTrigger(Const::ANIM_NAME_LEG_KICK);
}

// Both animators must be set: they are used untested here and in SetTrigger, and Play checks them
// before calling either.
void AnimationController::SetBool(std::string_view name, bool value) {
  _animatorHands->SetBool(name, value);
  _animatorGun->SetBool(name, value);
}

void AnimationController::SetTrigger(std::string_view name) {
  _animatorHands->SetTrigger(name);
  _animatorGun->SetTrigger(name);
}

// Clearing the flag ends the loop's condition, and stopping the routine cancels a wait in
// progress, so no Investigate follows the new pose.
void AnimationController::LeaveIdle() {
  _isIdle = false;
  _idleRoutine.Stop();
}

void AnimationController::Play(AnimationType type) {
  if (!IsActive() || !_animatorHands || !_animatorGun) return;
  const std::string_view walk = Const::ANIM_NAME_WALK;
  const std::string_view aiming = Const::ANIM_NAME_AIMING;
  switch (type) {
    case AnimationType::Idle:
      // Stopping the old routine first keeps a repeated Idle from leaving two loops running. The
      // flag must be true before the new loop starts, since the loop tests it on entry.
      _idleRoutine.Stop();
      _isIdle = true;
      _idleRoutine = StartRoutine(IdleLoop());
      SetBool(walk, false);
      SetBool(aiming, false);
      return;
    // Investigate does not call LeaveIdle, because the idle loop itself requests it and has to go
    // on afterwards.
    case AnimationType::Investigate:
      SetTrigger(Const::ANIM_NAME_INVESTIGATE);
      return;
    case AnimationType::Walk:
      LeaveIdle();
      SetBool(walk, true);
      SetBool(aiming, false);
      return;
    // Fire and Reload set only a trigger and leave the walk and aiming flags as they were.
    case AnimationType::Fire:
      LeaveIdle();
      SetTrigger(Const::ANIM_NAME_FIRE);
      return;
    case AnimationType::Reload:
      LeaveIdle();
      SetTrigger(Const::ANIM_NAME_RELOAD);
      return;
    case AnimationType::Aiming:
      LeaveIdle();
      SetBool(aiming, true);
      return;
    // Death is a flag, not a trigger, so it holds until the Revive case clears it.
    case AnimationType::Death:
      LeaveIdle();
      SetBool(Const::ANIM_NAME_DEATH, true);
      SetBool(walk, false);
      SetBool(aiming, false);
      return;
    case AnimationType::Revive:
      LeaveIdle();
      SetBool(Const::ANIM_NAME_DEATH, false);
      SetBool(walk, false);
      SetBool(aiming, false);
      return;
    default:
      return;
  }
}

// The short first wait is used once and then cleared, so later idle spells also begin with a wait
// of 5 to 8 s until Revive sets the flag again.
engine::Routine AnimationController::IdleLoop() {
  while (_isIdle) {
    float wait = random().Range(kInvestigateMinSeconds, kInvestigateMaxSeconds);
    if (_isfirstIdle) {
      _isfirstIdle = false;
      wait = kFirstIdleSeconds;
    }
    co_await engine::WaitSeconds(wait);
    // Idle may have ended during the wait, so the flag is tested again before the hands move.
    if (_isIdle) Play(AnimationType::Investigate);
  }
}

void AnimationController::HandlerPlayerStartedMoving() {
  Play(AnimationType::Walk);
}

void AnimationController::HandlerPlayerStopped() {
  Play(AnimationType::Idle);
}

void AnimationController::HandlerPlayerShot() {
  if (IsPlayerDead()) return;
  Play(AnimationType::Fire);
}

void AnimationController::HandlerPlayerBeganAim() {
  if (IsPlayerDead()) return;
  Play(AnimationType::Aiming);
}

void AnimationController::HandlerPlayerReload() {
  if (IsPlayerDead()) return;
  // The fallback is stored first and replaced only by a finite, positive ratio, so a speed from
  // the previous weapon never carries over.
  _speedAnimReload = kFallbackReloadSpeed;
  if (const Weapon::WeaponPresets* presets = CurrentWeaponPresets()) {
    // Clip length over reload time gives the playback speed that makes the two fit: a 3 s clip in
    // a 1.5 s reload runs at 2.0, in a 6 s reload at 0.5.
    const float speed = presets->settings.durationAnimReload / presets->settings.timeReload;
    // A zero reload time gives no usable speed either.
    if (std::isfinite(speed) && speed > 0.0f) _speedAnimReload = speed;
  }
  // This repeats Play's conditions because the animators are used before Play is called. The speed
  // is set ahead of the trigger so the reload starts at the right rate.
  if (IsActive() && _animatorHands && _animatorGun) {
    _animatorHands->SetFloat(Const::SPEED_ANIM_RELOAD, _speedAnimReload);
    _animatorGun->SetFloat(Const::SPEED_ANIM_RELOAD, _speedAnimReload);
  }
  Play(AnimationType::Reload);
}

}  // namespace Game

namespace Game {

void AnimationController::Reflect(::engine::TypeBuilder<AnimationController>& type) {
  type.Field("_animatorLegKick", &AnimationController::_animatorLegKick)
      .Field("_animatorHands", &AnimationController::_animatorHands)
      .Field("_animatorGun", &AnimationController::_animatorGun)
      .Operation("Dead", &AnimationController::Dead)
      .Operation("Revive", &AnimationController::Revive)
      .Operation("LegKick", &AnimationController::LegKick);
}

}  // namespace Game
