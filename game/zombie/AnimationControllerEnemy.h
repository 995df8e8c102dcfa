#pragma once

#include "core/Enums.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace Game::Zombie {

// Turns the zombie's animation requests into the parameters of its animation state machine.
class AnimationControllerEnemy : public engine::Component {
  ENGINE_TYPE(AnimationControllerEnemy);

  BaseCore::AnimationType CurrentAnimation() const { return _currentAnimation; }
  // A falling or hit animation is running.
  bool IsFalling() const { return _isFalling; }

  void Play(BaseCore::AnimationType type);
  void TurnOffFalling();

 protected:
  void Awake() override;

 private:
  int NextNumberDeath();
  void Set(const char* name, bool value);

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::AnimatorController> _animatorController;
  int _maxNumberDeath = 4;
  int _lastNumberDeath = 0;
  BaseCore::AnimationType _currentAnimation = BaseCore::AnimationType::Idle;
  bool _isFalling = false;
};
ENGINE_REGISTER(AnimationControllerEnemy)

}  // namespace Game::Zombie
