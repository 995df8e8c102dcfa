// The zombie's damage entry points, knock-downs, stand-up, limb-loss rules, critical hits and
// death.
#include <algorithm>
#include <optional>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/LogicSettings.h"
#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "game/CheckPointWeapons.h"
#include "game/DamageNumberController.h"
#include "game/Level.h"
#include "game/Player.h"
#include "game/PointMoney.h"
#include "game/props/ThrowingWave.h"
#include "game/zombie/AccessoriesController.h"
#include "game/zombie/AnimationControllerEnemy.h"
#include "game/zombie/EmotionController.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/EnemyMover.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Gore.h"
#include "game/zombie/Gut.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"
#include "helpers/Utils.h"

namespace Game::Zombie {

using BaseCore::AchievementType;
using BaseCore::AnimationType;
using BaseCore::BehaviorType;
using BaseCore::LimbType;
using EngineHelpers::Utils;

namespace {

// Given to ApplyMarionetteSetting when a zombie dies while its body is not yet limp.
constexpr float kDeathBlendSeconds = 1.7f;
constexpr float kResetBlendSeconds = 1.7f;
constexpr float kFlinchSeconds = 0.5f;
constexpr float kMeleeFlinchSeconds = 1.5f;
constexpr float kMeleeDeathDelaySeconds = 1.0f;
constexpr float kLieSeconds = 1.0f;
// Separates placing the root in StandUp from bringing the marionette back to life.
constexpr float kStandUpSettleSeconds = 0.05f;
constexpr float kTrackingAfterDeathSeconds = 1.5f;
constexpr int kExplosionTearChance = 30;
constexpr float kGutPush = 2.0f;

// Has static lifetime, so GetDistanceParametersByDistance can hand out a reference to it when
// there are no logic settings.
const BaseCore::DistanceParameters kNoDistanceParameters{};

// Prefers the player's assigned Transform and falls back on the component's own. With no player it
// gives the world origin, so a distance measured then is a distance from the origin.
glm::vec3 PlayerPosition() {
  Player* player = BaseCore::Controllers::Player.Get();
  if (!player) return glm::vec3(0.0f);
  return player->Transform ? player->Transform->position() : player->transform().position();
}

bool Has(const std::vector<LimbType>& limbs, LimbType type) {
  return std::find(limbs.begin(), limbs.end(), type) != limbs.end();
}

// The limb an arm's or a leg's segment hangs from; the torso's limbs hang from nothing.
std::optional<LimbType> InnerLimb(LimbType type) {
  switch (type) {
    case LimbType::R_LowerArm:
      return LimbType::R_UpperArm;
    case LimbType::R_Hand:
      return LimbType::R_LowerArm;
    case LimbType::L_LowerArm:
      return LimbType::L_UpperArm;
    case LimbType::L_Hand:
      return LimbType::L_LowerArm;
    case LimbType::R_LowerLeg:
      return LimbType::R_UpperLeg;
    case LimbType::R_Foot:
      return LimbType::R_LowerLeg;
    case LimbType::L_LowerLeg:
      return LimbType::L_UpperLeg;
    case LimbType::L_Foot:
      return LimbType::L_LowerLeg;
    default:
      // Upper arms, upper legs, head, chest and hips end up here, so their loss is judged without
      // looking at another limb.
      return std::nullopt;
  }
}

}  // namespace

// The farthest band is tested first and both comparisons are strict, so a distance equal to a
// threshold belongs to the nearer band. With thresholds of 10 and 5, a distance of 10 gives the
// middle parameters and 5 gives the short ones. The long threshold has to stay above the middle
// one, or the middle band can't be reached.
const BaseCore::DistanceParameters& Enemy::GetDistanceParametersByDistance(float distance) const {
  const BaseCore::LogicSettings* logic = BaseCore::App::LogicSettings();
  if (!logic) return kNoDistanceParameters;
  if (distance > logic->ParamsLongDistance.value) return logic->ParamsLongDistance;
  if (distance > logic->ParamsMiddleDistance.value) return logic->ParamsMiddleDistance;
  return logic->ParamsShortDistance;
}

// Takes the damage off the health, then picks one reaction. Health of 30 hit for 30 reaches zero
// and goes to Die; hit for 20 it keeps 10 and goes to Hit. A zombie that is falling or crawling
// loses the health but is not interrupted.
void Enemy::TakeDamage(Limb& limb, float damage, glm::vec3 direction) {
  // A waiting zombie is set moving before the state is tested below, so the first hit wakes it as
  // well as hurting it.
  if (_state == StateEnemyType::Waiting) BeginMovement();
  if (Ragdoll) Ragdoll->CheckListLimbs();
  if (_state != StateEnemyType::Dead) {
    _hp -= damage;
    if (_hp <= 0.0f) {
      _hp = 0.0f;
      Die(true);
    } else if (_state != StateEnemyType::Falling && !IsCrawling()) {
      Hit(limb, direction);
    }
  }
  // A dead zombie still loses what it wears and still shows the number.
  if (_accessoriesController) _accessoriesController->DamageReceived(limb.Type);
  ShowDamageNumber(limb, damage);
}

// Ends in one of two ways: a knock-down through FallingWithDropping, or a short flinch that
// ResetAfter undoes. The distance from the player to the struck limb selects the chance of falling
// and the strength of the push.
void Enemy::Hit(Limb& limb, glm::vec3 direction) {
  _isAttack = false;
  _state = StateEnemyType::Hit;
  if (_emotionController) _emotionController->Hit();
  const float distance = glm::distance(PlayerPosition(), limb.Position());
  const BaseCore::DistanceParameters& parameters = GetDistanceParametersByDistance(distance);
  // The tests run from left to right, so a random number is drawn only for a zombie that can fall
  // and is off its starting path. A hanging zombie still uses up a draw before it is ruled out.
  if (_canFall && !IsStartingPath() && Utils::RandomThrow(parameters.chance, random()) &&
      _behavior != BehaviorType::Hanging) {
    // A flinch from an earlier hit may still be waiting to end. Left running, it would set the
    // state to Moving and release the mover while the body lies on the ground.
    _reset.Stop();
    FallingWithDropping(&limb, direction, &parameters);
    return;
  }
  ApplyMarionetteSetting(_hitMarionetteSetting, false, 0.0f);
  if (_skinType != BaseCore::EnemySkinType::ZombieFatDefault) PlayAnimation(AnimationType::Hit);
  if (_mover) _mover->IsFalling = true;
  // Each new hit restarts the flinch. A second hit 0.3 seconds after the first moves the recovery
  // from 0.5 to 0.8 seconds.
  _reset.Stop();
  _reset = StartRoutine(ResetAfter(kFlinchSeconds));
}

engine::Routine Enemy::ResetAfter(float delay) {
  co_await engine::WaitSeconds(delay);
  // The zombie may have died during the wait; going on would overwrite the Dead state with Moving.
  if (!_isAlive) co_return;
  ApplyMarionetteSetting(_defaultMarionetteSetting, true, kResetBlendSeconds);
  if (_animationController) _animationController->TurnOffFalling();
  if (_mover) _mover->IsFalling = false;
  _state = StateEnemyType::Moving;
}

// Makes the body limp, holds the mover and schedules the stand-up. Both pointers may be null:
// TakeExplosion passes neither and pushes the bodies itself afterwards.
void Enemy::FallingWithDropping(Limb* limb, glm::vec3 direction,
                                const BaseCore::DistanceParameters* parameters) {
  // A zombie knocked down again while lying or rising starts its whole stand-up over. Two routines
  // running together would bring the marionette alive in the middle of the second fall.
  _standUp.Stop();
  _standUp = StartRoutine(StandUp());
  _state = StateEnemyType::Falling;
  PlayAnimation(AnimationType::FallingBack);
  if (_mover) _mover->IsFalling = true;
  if (Marionette) Marionette->SetState(engine::MarionetteState::Dead);
  if (limb && limb->Rigidbody) {
    // The flag is set by TakeDamageFromMelee and cleared at the end of this method, so it shapes a
    // single fall. Here the direction is used as the velocity change itself, without preset or
    // distance multiplier.
    if (_isDamageTakenFromMeleeWeapons) {
      limb->Rigidbody->AddForce(direction, engine::ForceMode::VelocityChange);
    } else if (const BaseCore::LogicSettings* logic = BaseCore::App::LogicSettings()) {
      // Every limb that can be knocked down has its preset; one without is not pushed.
      if (const BaseCore::LimbPreset* preset = logic->GetLimbPresetByType(limb->Type)) {
        _forcePush = preset->ForcePush;
        _dropTop = preset->DropTop;
        // With a multiplier of 0.5 and a ForcePush of 4, f is 2; a direction of (1, 0, 0) and a
        // DropTop of 0.5 then give a velocity change of (2, 1, 0). The lift is scaled along with
        // the push. Null parameters make f zero.
        const float f = (parameters ? parameters->multiplier : 0.0f) * _forcePush;
        limb->Rigidbody->AddForce(
            glm::vec3(direction.x * f, (direction.y + _dropTop) * f, direction.z * f),
            engine::ForceMode::VelocityChange);
      }
    }
  }
  _isDamageTakenFromMeleeWeapons = false;
}

// Runs from the fall to walking again: one second lying, a short settling pause, then _timeStandUp
// for the animation. The state stays Falling throughout, so TakeDamage causes no flinch until the
// zombie is up.
engine::Routine Enemy::StandUp() {
  co_await engine::WaitSeconds(kLieSeconds);
  // The mover's Update does nothing during the fall, so the root doesn't follow the limp body. It
  // is brought to the hips first, so that the zombie rises where it lies and not where it was
  // struck.
  if (_mover && _rigidbodyHips) _mover->StandAt(_rigidbodyHips->position());
  co_await engine::WaitSeconds(kStandUpSettleSeconds);
  if (!_isAlive) co_return;
  if (Marionette) Marionette->SetState(engine::MarionetteState::Alive);
  // The limp setting is applied at once to give the blend its starting point; the default setting
  // then comes in over _timeStandUp, alongside the animation.
  ApplyMarionetteSetting(_deadMarionetteSetting, false, 0.0f);
  ApplyMarionetteSetting(_defaultMarionetteSetting, true, _timeStandUp);
  PlayAnimation(AnimationType::StandUp);
  co_await engine::WaitSeconds(_timeStandUp);
  if (!_isAlive) co_return;
  _state = StateEnemyType::Moving;
  if (_mover) _mover->IsFalling = false;
  if (_animationController) _animationController->TurnOffFalling();
}

// The health lost is a random share of full health taken from _meleeData; the damage argument is
// used for the number shown. A fatal blow makes the body limp now and leaves Die to
// DieAfterMeleeBlow, while a survivor flinches until RecoverFromMeleeHit.
void Enemy::TakeDamageFromMelee(Limb& limb, float damage, const DamageFromMelee& damageFromMelee) {
  // After a fatal blow the state is not Dead until Die runs a second later. Zero health marks that
  // gap, so another blow can't start a second delayed death.
  if (_hp <= 0.0f) return;
  if (_state == StateEnemyType::Waiting) BeginMovement();
  if (Ragdoll) Ragdoll->CheckListLimbs();
  if (_state != StateEnemyType::Dead) {
    const float share = random().Range(_meleeData.damage.x, _meleeData.damage.y);
    // With full health of 100 and a share of 0.4, a zombie at 100 drops to 59. The extra point
    // makes a blow cost something even when the share is zero.
    _hp = _hp - _fullHP * share - 1.0f;
    if (_hp <= 0.0f) {
      _hp = 0.0f;
      _isAttack = false;
      // The body goes limp before the push so that the blow can throw it. Die later finds the
      // marionette already Dead and skips the death animation and blend.
      if (Marionette) Marionette->SetState(engine::MarionetteState::Dead);
      if (_rigidbodyChest)
        _rigidbodyChest->AddForce(damageFromMelee.direction * damageFromMelee.force,
                                  engine::ForceMode::VelocityChange);
      StartRoutine(DieAfterMeleeBlow());
    } else if (!IsCrawling() && _state != StateEnemyType::Falling) {
      _isDamageTakenFromMeleeWeapons = true;
      _behavior = BehaviorType::Run;
      // RecoverFromMeleeHit plays whatever _animation holds when the flinch ends, so the gait is
      // stored here while Idle plays.
      _animation = AnimationType::Run;
      _isAttack = false;
      _state = StateEnemyType::Hit;
      if (_emotionController) _emotionController->Hit();
      PlayAnimation(AnimationType::Idle);
      // This pause uses the mover's move switch and not IsFalling, so it is RecoverFromMeleeHit
      // that has to turn it back on.
      if (_mover) _mover->SetMove(false);
      StartRoutine(RecoverFromMeleeHit());
    }
  }
  if (_accessoriesController) _accessoriesController->DamageReceived(limb.Type);
  ShowDamageNumber(limb, damage);
}

void Enemy::ShowDamageNumber(const Limb& limb, float damage) {
  if (DamageNumberController* numbers = BaseCore::Controllers::DamageNumber.Get())
    numbers->CreateDamageNumber(damage, limb.Position(), limb.Type);
}

// If something else kills the zombie during the wait, Die returns at its first test and the death
// is not carried out twice.
engine::Routine Enemy::DieAfterMeleeBlow() {
  co_await engine::WaitSeconds(kMeleeDeathDelaySeconds);
  Die(true);
}

engine::Routine Enemy::RecoverFromMeleeHit() {
  co_await engine::WaitSeconds(kMeleeFlinchSeconds);
  _state = StateEnemyType::Default;
  // A leg lost during the flinch leaves it crawling on.
  PlayAnimation(_animation);
  if (_mover) _mover->SetMove(true);
}

// A damaging blast kills outright, whatever health is left; a harmless one only knocks the zombie
// down. Both then push the listed bodies, which is why the body is made limp first.
void Enemy::TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) {
  if (isDamaging) {
    // Limp at once, before anything comes off: a death from a torn limb would blend the body
    // down slowly and hold it against the blast's push.
    const bool wasAlive = _isAlive;
    // Die does nothing for a corpse, so the earlier value of _isAlive is what tells
    // TearSkinInBlast whether this blast did the killing.
    Die(false);
    if (Ragdoll) TearSkinInBlast(wasAlive);
  } else {
    FallingWithDropping(nullptr, direction, nullptr);
  }
  const float lift = random().Range(1.0f, 2.0f);
  // Also keeps the division below from having a zero count.
  if (_rbExplosionDamage.empty()) return;
  // The force is split evenly over the list, so more bodies means less for each. A force of 50
  // over 20 bodies gives a share of 5; with direction (1, 0, 0) and a lift of 1.5, each gets (5,
  // 7.5, 0).
  const float share = 2.0f * explosionForce / static_cast<float>(_rbExplosionDamage.size());
  for (const auto& body : _rbExplosionDamage)
    if (body)
      body->AddForce(
          glm::vec3(direction.x * share, (direction.y + lift) * share, direction.z * share),
          engine::ForceMode::VelocityChange);
}

// Needs a ragdoll, which the caller checks. Only skin comes off, and only when the blast found the
// zombie alive, so a corpse is pushed but not stripped further.
void Enemy::TearSkinInBlast(bool wasAlive) {
  // A copy: a torn part takes the limbs it holds, which changes the ragdoll's lists.
  const std::vector<engine::Ref<EnemyPart>> parts = Ragdoll->EnemyParts();
  // Every part throws its chance even when nothing more comes off, so the draws that follow
  // stay the same.
  for (const auto& part : parts)
    if (Utils::RandomThrow(kExplosionTearChance, random()) && wasAlive && part &&
        part->Type == BaseCore::PartType::Skin)
      part->TearOffPart(true, false);
}

// Strips all the skin parts without calling Die itself. Tearing them can still kill through the
// limbs they carry, by way of BodyLimbWasDestroyed.
void Enemy::TakeBombDamage() {
  if (Ragdoll) {
    // A copy: tearing a part changes the ragdoll's list.
    const std::vector<engine::Ref<EnemyPart>> parts = Ragdoll->EnemyParts();
    for (const auto& part : parts) {
      if (!part || part->Type != BaseCore::PartType::Skin) continue;
      part->TearOffPart(true, false);
      // The reference is read afresh because the part may not have outlived its tearing; what
      // remains is taken out of its limb's list.
      if (EnemyPart* still = part.Get())
        if (Limb* owner = still->Owner()) owner->RemovePart(*still);
    }
  }
  // What is left of it dies of the next hit; stripped of its arms and legs it is dead already.
  if (_isAlive) _hp = 1.0f;
}

void Enemy::TakeDieDamage() {
  _hp = 0.0f;
  Die(true);
}

void Enemy::Kill() {
  Die(true);
}

// A limb counts as going as soon as one of its support parts is dead, even before its loss is
// reported. EnemyPart::TearOffPart marks the part dead before it tears the dependent limbs, so a
// hand reported ahead of its lower arm is still recognised as carried away.
bool Enemy::IsComingOff(LimbType type) const {
  if (Has(_destroyedLimbs, type)) return true;
  if (!Ragdoll) return false;
  for (const auto& limb : Ragdoll->Limbs()) {
    if (!limb || limb->Type != type) continue;
    for (const auto& part : limb->PartsFull())
      if (part && part->IsSupportPart && !part->IsAlive()) return true;
  }
  return false;
}

// Records the loss, then decides from the whole list whether the zombie dies, crawls or carries
// on. Losses reported after death has begun are ignored, including those caused by Die's own
// tearing.
void Enemy::BodyLimbWasDestroyed(LimbType type, bool isAttach) {
  if (_state == StateEnemyType::Dead || _isDie) return;
  // A limb can be reported twice (carried away, then found empty), and what an arm or a leg
  // carries away with it goes with it, reported before or after it: one limb torn either way.
  const std::optional<LimbType> inner = InnerLimb(type);
  // When the lower arm goes and its hand follows, only the arm raises the event. The hand is still
  // added to the list below.
  if (!Has(_destroyedLimbs, type) && !(inner && IsComingOff(*inner)))
    BaseCore::Events::EnemyLostLimb(*this, type);
  // Read before this loss changes the list and _animation, so that the crawling event marks the
  // change and is not repeated for the second leg.
  const bool wasCrawling = IsCrawling();
  _destroyedLimbs.push_back(type);
  const auto& lost = _destroyedLimbs;
  const bool bothArms = Has(lost, LimbType::R_LowerArm) && Has(lost, LimbType::L_LowerArm);
  const bool bothLegs = Has(lost, LimbType::R_LowerLeg) && Has(lost, LimbType::L_LowerLeg);
  const bool anArm = Has(lost, LimbType::R_LowerArm) || Has(lost, LimbType::L_LowerArm);
  const bool aLeg = Has(lost, LimbType::R_LowerLeg) || Has(lost, LimbType::L_LowerLeg);
  // Arms and legs count by their lower segments. Both arms gone leaves it walking and both legs
  // gone leaves it crawling, but three limbs, such as both arms and a leg, kill it. A head lost
  // with isAttach set is not fatal by itself.
  const bool fatal = type == LimbType::Hips || type == LimbType::Chest ||
                     (type == LimbType::Head && !isAttach) || (bothArms && aLeg) ||
                     (bothLegs && anArm);
  if (fatal) {
    Die(true);
  } else if (aLeg) {
    // It goes on crawling where it walked; one striking the player keeps striking, from the
    // floor, and crawls on when the player is out of its reach.
    _animation = AnimationType::Crawl;
    if (!_isAttack) PlayAnimation(AnimationType::Crawl);
    if (!wasCrawling) BaseCore::Events::EnemyStartedCrawling(*this);
  }
}

// The two arms share one message, and so do the two legs.
static AchievementType SideOf(AchievementType kind) {
  switch (kind) {
    case AchievementType::CriticalHitInLeftArm:
      return AchievementType::CriticalHitInRightArm;
    case AchievementType::CriticalHitInRightArm:
      return AchievementType::CriticalHitInLeftArm;
    case AchievementType::CriticalHitInLeftLeg:
      return AchievementType::CriticalHitInRightLeg;
    case AchievementType::CriticalHitInRightLeg:
      return AchievementType::CriticalHitInLeftLeg;
    default:
      // Head and body have no other side. Returning the same kind tells CheckAchievement that
      // there is no pair to look for.
      return kind;
  }
}

// Each kind is recorded once per zombie, even when its message is held back. After a left arm has
// given the arm message, a right arm is stored, its other side is found and nothing more is sent.
void Enemy::CheckAchievement(AchievementType achievementType) {
  const bool granted =
      std::find(_achievements.begin(), _achievements.end(), achievementType) != _achievements.end();
  if (granted) return;
  _achievements.push_back(achievementType);
  // A zombie gives one arm and one leg message however many arms and legs qualify.
  const AchievementType otherSide = SideOf(achievementType);
  if (otherSide != achievementType &&
      std::find(_achievements.begin(), _achievements.end(), otherSide) != _achievements.end())
    return;
  using BaseCore::Const;
  using BaseCore::Events;
  switch (achievementType) {
    case AchievementType::CriticalHitInHead:
      HeadExploded();
      Events::Achievement(Const::CriticalHitInHead);
      break;
    case AchievementType::CriticalHitInBody:
      Events::Achievement(Const::CriticalHitInBody);
      break;
    case AchievementType::CriticalHitInRightArm:
    case AchievementType::CriticalHitInLeftArm:
      Events::Achievement(Const::CriticalHitInArm);
      break;
    case AchievementType::CriticalHitInRightLeg:
    case AchievementType::CriticalHitInLeftLeg:
      Events::Achievement(Const::CriticalHitInLeg);
      break;
    default:
      break;
  }
}

void Enemy::HeadExploded() {
  if (_vfxHeadExploded) _vfxHeadExploded->SetActive(true);
}

// Carries out the death once, whichever path led here. With isSmooth the body blends down to limp;
// TakeExplosion passes false so that its push meets a body that is already loose.
void Enemy::Die(bool isSmooth) {
  if (_state == StateEnemyType::Dead || _isDie) return;
  // Set before anything is torn off, because tearing can lead back through BodyLimbWasDestroyed.
  // The state becomes Dead only further down, so this flag is what stops a nested death.
  _isDie = true;
  if (_accessoriesController) _accessoriesController->AllTearOff();
  if (_soulDeathEffect) _soulDeathEffect->SetActive(true);
  // The compulsory flag lets this through even if the part is already dead, and keeps it silent.
  if (_hipsSupportPart) _hipsSupportPart->TearOffPart(false, true);
  // Dropping weapons takes precedence: a boss that is set to drop them shows no money point.
  if (_isWeaponDropsOut) {
    if (_pointWeapons) _pointWeapons->ShowWeapons(this);
  } else if (_isBoss) {
    if (Level* level = BaseCore::Controllers::Level.Get()) level->IsPointMoney = true;
    if (_pointMoney) _pointMoney->Show();
  }
  if (ThrowingWave* wave = GetComponent<ThrowingWave>()) {
    const glm::vec3 hips =
        _rigidbodyHips ? _rigidbodyHips->transform().position() : transform().position();
    wave->CreateExplosion(hips);
  }
  if (Ragdoll) Ragdoll->ApplyColorDeath();
  if (Gore* gore = Gore::In(scene())) gore->PoolUnder(_rigidbodyHips.Get());
  // Raised before _isAlive and _state change below, so during this call the zombie still reports
  // itself alive.
  BaseCore::Events::EnemyDead(*this);
  if (_jointHanging) {
    // Without a connected body a joint holds its body to the world: it is switched off too, so
    // the hanging zombie drops.
    _jointHanging->SetConnectedBody(nullptr);
    _jointHanging->SetEnabled(false);
  }
  if (_emotionController) _emotionController->Died();
  _hp = 0.0f;
  _isAlive = false;
  _state = StateEnemyType::Dead;
  _isAttack = false;
  // The body lies where it fell; its walking capsule must not hold back the zombies behind it.
  if (Transform)
    if (auto* capsule = Transform->gameObject().GetComponent<engine::CharacterController>())
      capsule->SetEnabled(false);
  StartRoutine(StopTrackingLater());
  // A body already limp from a fall or a fatal melee blow stays as it is; the death animation and
  // blend are for one still held up by its marionette.
  if (!Marionette || Marionette->state() != engine::MarionetteState::Dead) {
    PlayAnimation(AnimationType::Death);
    // The callback keeps its own reference and not the zombie's pointer, so it can test the
    // marionette whenever it runs.
    const engine::Ref<engine::Marionette> marionette = Marionette;
    ApplyMarionetteSetting(_deadMarionetteSetting, isSmooth, kDeathBlendSeconds, [marionette] {
      if (marionette) marionette->SetState(engine::MarionetteState::Dead);
    });
  }
  for (const auto& gut : _guts) {
    if (!gut) continue;
    gut->ActivatePhysics();
    gut->AddForce(glm::vec3(0.0f, 1.0f, 0.0f), kGutPush);
  }
}

// The corpse stays trackable for a moment after death, and only then is the flag cleared.
engine::Routine Enemy::StopTrackingLater() {
  co_await engine::WaitSeconds(kTrackingAfterDeathSeconds);
  _canBeTracked = false;
}

}  // namespace Game::Zombie
