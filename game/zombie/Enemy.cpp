/*
 * Drives a zombie from set-up through waking, chasing and striking. Start prepares its hit points,
 * skin and ragdoll once; ActivateBehavior then gives the mover a path or the player, and starts
 * the walk, leaves the zombie waiting or runs the roof fall. The first shot and the end of the
 * roof fall both lead into BeginMovement, which sets the state and picks the gait. Update switches
 * between that gait and attacking by the distance to the player. These steps share _state,
 * _isActive and _isAttack, and Attack checks the state again before it hurts the player.
 */
#include "game/zombie/Enemy.h"

#include <algorithm>

#include "core/Controllers.h"
#include "core/Enums.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "game/CheckPointWeapons.h"
#include "game/Player.h"
#include "game/PointMoney.h"
#include "game/props/Bomb.h"
#include "game/zombie/AccessoriesController.h"
#include "game/zombie/AnimationControllerEnemy.h"
#include "game/zombie/EmotionController.h"
#include "game/zombie/EnemiesSkinsData.h"
#include "game/zombie/EnemyMover.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/EventAnimation.h"
#include "game/zombie/Gut.h"
#include "game/zombie/RagdollController.h"
#include "game/zombie/StartingPathEnemy.h"

namespace Game::Zombie {

void Enemy::Reflect(engine::TypeBuilder<Enemy>& type) {
  type.Field("Transform", &Enemy::Transform)
      .Field("_animationController", &Enemy::_animationController)
      .Field("_accessoriesController", &Enemy::_accessoriesController)
      .Field("_emotionController", &Enemy::_emotionController)
      .Field("_mover", &Enemy::_mover)
      .Field("Ragdoll", &Enemy::Ragdoll)
      .Field("Marionette", &Enemy::Marionette)
      .Field("_rigidbodyChest", &Enemy::_rigidbodyChest)
      .Field("_rigidbodyHips", &Enemy::_rigidbodyHips)
      .Field("_soulDeathEffect", &Enemy::_soulDeathEffect)
      .Field("_jointHanging", &Enemy::_jointHanging)
      .Field("_rbExplosionDamage", &Enemy::_rbExplosionDamage)
      .Field("_guts", &Enemy::_guts)
      .Field("_hipsSupportPart", &Enemy::_hipsSupportPart)
      .Field("_vfxHeadExploded", &Enemy::_vfxHeadExploded)
      .Field("_meleeData", &Enemy::_meleeData)
      .Field("_pointMoney", &Enemy::_pointMoney)
      .Field("_pointWeapons", &Enemy::_pointWeapons)
      .Field("OnStartedMoving", &Enemy::OnStartedMoving)
      .Field("_isFromMelee", &Enemy::_isFromMelee)
      .Field("_isBoss", &Enemy::_isBoss)
      .Field("_isWeaponDropsOut", &Enemy::_isWeaponDropsOut)
      .Field("_skin", &Enemy::_skin)
      .Field("_behavior", &Enemy::_behavior)
      .Field("_durationFallFromRoof", &Enemy::_durationFallFromRoof)
      .Field("_hp", &Enemy::_hp)
      .Field("distanceAttack", &Enemy::distanceAttack)
      .Field("_canFall", &Enemy::_canFall)
      .Field("_isTakeDamageFromWalls", &Enemy::_isTakeDamageFromWalls)
      .Field("_isHeBomb", &Enemy::_isHeBomb)
      .Field("_bomb", &Enemy::_bomb)
      .Field("_timeStandUp", &Enemy::_timeStandUp)
      .Field("_defaultMarionetteSetting", &Enemy::_defaultMarionetteSetting)
      .Field("_deadMarionetteSetting", &Enemy::_deadMarionetteSetting)
      .Field("_hitMarionetteSetting", &Enemy::_hitMarionetteSetting)
      .Operation("Attack", &Enemy::Attack)
      .Operation("TakeDieDamage", &Enemy::TakeDieDamage)
      .Operation("Kill", &Enemy::Kill);
}

using BaseCore::AnimationType;
using BaseCore::BehaviorType;
using BaseCore::EmotionType;

namespace {

constexpr float kInitiationBlendSeconds = 1.7f;
constexpr float kRoofLandingSeconds = 1.5f;

}  // namespace

void Enemy::Awake() {
  if (!_startingPath) {
    _startingPath = gameObject().GetComponentInChildren<StartingPathEnemy>(true);
  }
  // Hips is derived from the hips body here, so without that body it keeps the value it had.
  if (_rigidbodyHips) Hips = &_rigidbodyHips->transform();
  if (_bomb) _bomb->gameObject().SetActive(_isHeBomb);
}

void Enemy::Start() {
  Initiation();
}

void Enemy::Initiation() {
  // The guard makes a second call harmless: without it, _fullHP would be overwritten with hit
  // points already reduced and the lists of lost limbs and achievements would be emptied.
  if (_initiated) return;
  _initiated = true;
  _fullHP = _hp;
  _isAlive = true;
  SetSkin(_skin);
  if (Ragdoll) Ragdoll->Initiation();
  ApplyMarionetteSetting(_defaultMarionetteSetting, true, kInitiationBlendSeconds);
  _destroyedLimbs.clear();
  _achievements.clear();
  if (_accessoriesController) _accessoriesController->AccessoriesTurnOn();
}

void Enemy::SetSkin(BaseCore::EnemySkinType type) {
  _skinType = type;
  // The old meshes go first, so a missing catalogue or an unknown type leaves an empty list and
  // not those of the previous skin.
  _skinMeshs.clear();
  EnemiesSkinsData* skins = BaseCore::Controllers::SkinEnemy.Get();
  if (!skins) return;
  if (const SkinEnemy* skin = skins->GetSkinEnemyByType(type)) _skinMeshs = skin->ReadMeshes();
}

bool Enemy::IsStartingPath() const {
  return _startingPath && !_startingPath->Path.empty();
}

void Enemy::ToSleep() {
  // A hanging zombie is exempt from both ToSleep and Awaken, so its object keeps whatever active
  // state it has.
  if (_behavior != BehaviorType::Hanging) gameObject().SetActive(false);
}

void Enemy::Awaken() {
  if (_behavior != BehaviorType::Hanging) gameObject().SetActive(true);
}

void Enemy::PlayAnimation(AnimationType type) {
  if (_animationController) _animationController->Play(type);
}

bool Enemy::IsCrawling() const {
  using BaseCore::LimbType;
  // A zombie that has lost a leg crawls from then on, also while it strikes from the floor.
  return std::any_of(_destroyedLimbs.begin(), _destroyedLimbs.end(), [](LimbType type) {
    return type == LimbType::R_LowerLeg || type == LimbType::L_LowerLeg;
  });
}

void Enemy::WakeFace() {
  if (_emotionController) _emotionController->TryToAwaken(EmotionType::Angry);
}

void Enemy::Update() {
  if (!_isActive || !_isAlive || _state == StateEnemyType::Hit) return;
  Player* player = BaseCore::Controllers::Player.Get();
  if (!player) return;
  if (player->State == BaseCore::StatePlayerType::Dead) {
    // Clearing _isActive makes this branch run once: later updates return at the top until
    // ActivateBehavior sets it again.
    _isActive = false;
    if (_mover) _mover->SetMove(false);
    _isAttack = false;
    PlayAnimation(AnimationType::Idle);
    _state = StateEnemyType::Default;
    return;
  }
  const engine::Transform* root = Transform ? Transform.Get() : &transform();
  const engine::Transform* target =
      player->Transform ? player->Transform.Get() : &player->transform();
  const float distance = glm::distance(target->position(), root->position());
  // _isAttack lets each change of range act once, so the animation is not requested anew every
  // frame. With distanceAttack at 3, a distance of exactly 3 starts the attack, 2.5 on the next
  // frame changes nothing, and 3.1 ends it.
  if (distance <= distanceAttack && !_isAttack) {
    _isAttack = true;
    if (_mover) _mover->SetMove(false);
    PlayAnimation(AnimationType::Attack);
    _state = StateEnemyType::Attacking;
  } else if (distance > distanceAttack && _isAttack) {
    _isAttack = false;
    if (_mover) _mover->SetMove(true);
    // _animation still holds the gait chosen by BeginMovement, so a runner goes back to running
    // and a crawler to crawling.
    PlayAnimation(_animation);
    _state = StateEnemyType::Moving;
  }
}

void Enemy::ActivateBehavior(Player& player) {
  _isActive = true;
  if (_mover) {
    // The mover gets its path or target before the switch, because BeginMovement may start it in
    // this same call. A non-empty starting path takes precedence over the player.
    if (IsStartingPath()) {
      _mover->SetMoveOnPath(_startingPath->Path, _startingPath->StartDelay);
    } else {
      _mover->SetTarget(player.Transform ? player.Transform.Get() : &player.transform());
    }
  }
  switch (_behavior) {
    case BehaviorType::Walk:
    case BehaviorType::Run:
      BeginMovement();
      break;
    case BehaviorType::ShotToWalk:
    case BehaviorType::ShotToRun:
    case BehaviorType::HitToWalk:
    case BehaviorType::HitToRun:
      // Waiting zombies stay put here; FirstShot releases only the two ShotTo behaviours.
      _state = StateEnemyType::Waiting;
      break;
    case BehaviorType::FallingFromRoofToWalk:
    case BehaviorType::FallingFromRoofToRun:
      WakeFace();
      _state = StateEnemyType::Waiting;
      // Set before the routine starts, so that a BeginMovement call during the fall returns
      // without effect.
      _isFallingFromRoof = true;
      StartRoutine(FallFromRoof());
      break;
    case BehaviorType::Hanging:
      break;
  }
}

engine::Routine Enemy::FallFromRoof() {
  // With the default 0.7 seconds, the fall animation starts at 0.7 and walking or running at about
  // 2.2, after the 1.5 seconds of landing.
  co_await engine::WaitSeconds(_durationFallFromRoof);
  PlayAnimation(AnimationType::FallDown);
  co_await engine::WaitSeconds(kRoofLandingSeconds);
  // This must be cleared before BeginMovement, which would otherwise return at once and leave the
  // zombie waiting.
  _isFallingFromRoof = false;
  if (_animationController) _animationController->TurnOffFalling();
  BeginMovement();
}

void Enemy::BeginMovement() {
  if (_isFallingFromRoof) return;
  WakeFace();
  _state = StateEnemyType::Moving;
  _animation = AnimationType::Walk;
  switch (_behavior) {
    case BehaviorType::Run:
    case BehaviorType::ShotToRun:
    case BehaviorType::HitToRun:
    case BehaviorType::FallingFromRoofToRun:
      // The event fires for every behaviour except Hanging, which still gets the walk animation
      // and the mover's initialization below.
      OnStartedMoving.Invoke();
      _animation = AnimationType::Run;
      break;
    case BehaviorType::Hanging:
      break;
    default:
      OnStartedMoving.Invoke();
      break;
  }
  // Crawling overrides the gait last, so a Run zombie without a lower leg crawls, though its event
  // has been invoked as for a runner.
  if (IsCrawling()) _animation = AnimationType::Crawl;
  PlayAnimation(_animation);
  if (_mover) _mover->MoveInitialization();
}

void Enemy::FirstShot() {
  if (_behavior == BehaviorType::ShotToWalk || _behavior == BehaviorType::ShotToRun)
    BeginMovement();
}

void Enemy::Attack() {
  // The blow may arrive after Update has left the attack, for example when the player stepped out
  // of range during the swing; it then does nothing.
  if (_state != StateEnemyType::Attacking) return;
  if (Player* player = BaseCore::Controllers::Player.Get()) player->TakeDamage();
}

void Enemy::ApplyMarionetteSetting(const MarionetteSetting& setting, bool isSmooth, float duration,
                                   std::function<void()> callback) {
  // A melee zombie leaves before the callback is considered, so the callback does not run for it;
  // without a marionette it runs immediately.
  if (_isFromMelee) return;
  engine::Marionette* marionette = Marionette.Get();
  if (!marionette) {
    if (callback) callback();
    return;
  }
  // Limits and internal collisions switch at once even in a smooth change; only the five numeric
  // settings below are blended.
  marionette->SetAngularLimits(setting.angularLimits);
  marionette->SetInternalCollisions(setting.internalCollisions);
  if (!isSmooth) {
    marionette->SetMappingWeight(setting.mappingWeight);
    marionette->SetPinWeight(setting.pinWeight);
    marionette->SetMuscleWeight(setting.muscleWeight);
    marionette->SetMuscleSpring(setting.muscleSpring);
    marionette->SetMuscleDamper(setting.muscleDamper);
    if (callback) callback();
    return;
  }
  // Keyed to the marionette, so the tweens end with it; a later change runs alongside them.
  auto& tweens = scene().GetSystem<engine::Tweens>();
  // The tween functions run after this call has returned, so they copy this reference and test it
  // on each use instead of holding a raw pointer.
  const engine::Ref<engine::Marionette> target = marionette;
  // Takes a getter and setter pair as member pointers, so one lambda serves all five values, each
  // heading for its target over the same duration and easing.
  auto tween = [&](float (engine::Marionette::*get)() const, void (engine::Marionette::*set)(float),
                   float value) {
    return tweens
        .To(
            *marionette, [target, get] { return target ? (target.Get()->*get)() : 0.0f; },
            [target, set](float v) {
              if (target) (target.Get()->*set)(v);
            },
            value, duration)
        .SetEase(engine::Ease::InSine);
  };
  tween(&engine::Marionette::mappingWeight, &engine::Marionette::SetMappingWeight,
        setting.mappingWeight);
  tween(&engine::Marionette::pinWeight, &engine::Marionette::SetPinWeight, setting.pinWeight);
  tween(&engine::Marionette::muscleWeight, &engine::Marionette::SetMuscleWeight,
        setting.muscleWeight);
  tween(&engine::Marionette::muscleSpring, &engine::Marionette::SetMuscleSpring,
        setting.muscleSpring);
  engine::TweenHandle damper = tween(&engine::Marionette::muscleDamper,
                                     &engine::Marionette::SetMuscleDamper, setting.muscleDamper);
  // All five tweens start together with equal duration, so the completion of the last one stands
  // for the whole change.
  if (callback) damper.OnComplete(std::move(callback));
}

}  // namespace Game::Zombie
