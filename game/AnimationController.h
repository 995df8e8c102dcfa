#pragma once

#include <string_view>

#include "core/Enums.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace Game {

// The first-person hands and the weapon in them: two animators that the weapon controller hands
// over with every new weapon model, and the leg that kicks doors. Follows the player's walking,
// stopping, aiming, shots and reloads, and while the player stands idle the hands now and then
// look the weapon over. Only a shooting level animates the hands; the leg kicks in any level.
class AnimationController : public engine::Component {
  ENGINE_TYPE(AnimationController);

  // The first wait of an idle spell; later ones are drawn from the investigate interval.
  static constexpr float kFirstIdleSeconds = 1.2f;
  static constexpr float kInvestigateMinSeconds = 5.0f;
  static constexpr float kInvestigateMaxSeconds = 8.0f;
  // What the reload clip's speed falls back to when the weapon's times give none.
  static constexpr float kFallbackReloadSpeed = 0.1f;

  // The animators of a new weapon model.
  void Initiation(engine::Animator* animatorHands, engine::Animator* animatorGun);
  void Dead();
  // Back on the feet after a death or a restart: the next idle spell starts with the short wait.
  void Revive();
  void LegKick();
  void Play(BaseCore::AnimationType type);

  engine::Animator* AnimatorHands() const { return _animatorHands.Get(); }
  engine::Animator* AnimatorGun() const { return _animatorGun.Get(); }
  bool IsIdle() const { return _isIdle; }
  float SpeedAnimReload() const { return _speedAnimReload; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool IsActive() const;
  bool IsPlayerDead() const;
  void LeaveIdle();
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  engine::Routine IdleLoop();

  void HandlerPlayerBeganAim();
  void HandlerPlayerShot();
  void HandlerPlayerReload();
  void HandlerPlayerStartedMoving();
  void HandlerPlayerStopped();

  engine::Ref<engine::Animator> _animatorLegKick;
  engine::Ref<engine::Animator> _animatorHands;
  engine::Ref<engine::Animator> _animatorGun;
  bool _isfirstIdle = true;
  bool _isIdle = false;
  engine::RoutineHandle _idleRoutine;
  float _speedAnimReload = 1.0f;
  bool _subscribed = false;
};
ENGINE_REGISTER(AnimationController)

}  // namespace Game
