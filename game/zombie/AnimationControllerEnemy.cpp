/*
 * Translates animation requests into animator parameters. Play records the request and sets the
 * flags or triggers for it, so the animator's own transitions do the rest. _isFalling spans
 * several calls: falls raise it, FallingBack checks it, and TurnOffFalling lowers it again.
 * Without an animator the flags and triggers are skipped, but the recorded state still moves on.
 */
#include "game/zombie/AnimationControllerEnemy.h"

#include "engine/math/random.h"

namespace Game::Zombie {

using BaseCore::AnimationType;

void AnimationControllerEnemy::Awake() {
  if (_animator && _animatorController) _animator->SetController(_animatorController);
}

void AnimationControllerEnemy::Set(const char* name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

void AnimationControllerEnemy::Play(AnimationType type) {
  engine::Animator* animator = _animator.Get();
  // A random offset, so that zombies given the same animation need not move in step.
  if (animator) animator->SetFloat("CycleOffset", random().Value());
  _currentAnimation = type;
  switch (type) {
    case AnimationType::Walk:
      Set("IsIdle", false);
      Set("IsWalk", true);
      Set("IsRun", false);
      Set("IsAttack", false);
      break;
    case AnimationType::Run:
      Set("IsIdle", false);
      Set("IsWalk", false);
      Set("IsRun", true);
      Set("IsAttack", false);
      break;
    // Leaves the idle, walk and run flags as they were, just as Walk and Run leave IsCrawl alone.
    case AnimationType::Crawl:
      Set("IsCrawl", true);
      Set("IsAttack", false);
      break;
    case AnimationType::Death: {
      const int number = NextNumberDeath();
      // Set before IsDeath, so the variant is already chosen when the death transition becomes
      // possible.
      if (animator) animator->SetInt("NumberDeath", number);
      Set("IsDeath", true);
      Set("IsIdle", false);
      Set("IsWalk", false);
      Set("IsRun", false);
      Set("IsCrawl", false);
      Set("IsAttack", false);
      break;
    }
    case AnimationType::Hit:
      _isFalling = true;
      Set("isFallingBack", true);
      if (animator) animator->SetTrigger("Hit");
      break;
    // Sets no animator parameter; only the recorded animation changes.
    case AnimationType::Falling:
      break;
    case AnimationType::FallingForward:
      _isFalling = true;
      Set("isFallingForward", true);
      break;
    case AnimationType::FallingBack:
      // Does nothing during a fall that has already begun: after Hit, for example, isFallingBack
      // is set and the request adds nothing.
      if (!_isFalling) {
        _isFalling = true;
        Set("isFallingBack", true);
      }
      break;
    case AnimationType::StandUp:
      if (animator) animator->SetTrigger("StandUp");
      break;
    case AnimationType::FallDown:
      _isFalling = true;
      if (animator) animator->SetTrigger("FallDown");
      break;
    case AnimationType::Attack:
      Set("IsIdle", false);
      Set("IsWalk", false);
      Set("IsRun", false);
      Set("IsCrawl", false);
      Set("IsAttack", true);
      break;
    default:
      Set("IsIdle", true);
      Set("IsWalk", false);
      Set("IsRun", false);
      Set("IsAttack", false);
      break;
  }
}

// The one place that lowers _isFalling; until it runs, a further FallingBack request has no
// effect.
void AnimationControllerEnemy::TurnOffFalling() {
  _isFalling = false;
  Set("isFallingBack", false);
}

int AnimationControllerEnemy::NextNumberDeath() {
  // With fewer than two variants there is nothing to vary, and the draw below would never end.
  if (_maxNumberDeath <= 1) return 0;
  int number = 0;
  // Draws again until the number differs from the last one, so two deaths in a row never share a
  // variant. With three variants and 0 used last, the result is 1 or 2.
  while (number == _lastNumberDeath)
    number = random().Range(0, _maxNumberDeath);
  _lastNumberDeath = number;
  return number;
}

}  // namespace Game::Zombie

namespace Game::Zombie {

// The falling state, the current animation and the last death number are run-time values and are
// not listed.
void AnimationControllerEnemy::Reflect(::engine::TypeBuilder<AnimationControllerEnemy>& type) {
  type.Field("_animator", &AnimationControllerEnemy::_animator)
      .Field("_animatorController", &AnimationControllerEnemy::_animatorController)
      .Field("_maxNumberDeath", &AnimationControllerEnemy::_maxNumberDeath);
}

}  // namespace Game::Zombie
