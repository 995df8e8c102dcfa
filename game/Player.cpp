/*
 * Takes the player along the level's spline from checkpoint to checkpoint. Entering a checkpoint's
 * trigger makes it the current one and, depending on its type, starts a routine that waits for the
 * enemies to die, the game to start or a tap, and then lets the mover go on. IsBlockRotations both
 * bars shooting and serves as the flag the start and door routines wait on, so it must be raised
 * before they start. Update turns the body towards the nearest enemy or along the path. Die and
 * ResetState stop the waits, since one left running would set the mover going again.
 */
#include "game/Player.h"

#include <glm/gtc/quaternion.hpp>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/VibrationSettings.h"
#include "core/analytics/Analytics.h"
#include "engine/core/clock.h"
#include "engine/core/enum_table.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/platform/input.h"
#include "game/CameraController.h"
#include "game/CheckPoint.h"
#include "game/CheckPointDestructibleDoor.h"
#include "game/CheckPointEnemy.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayerMover.h"
#include "game/PointView.h"
#include "game/ui/UIController.h"
#include "game/zombie/Enemy.h"
#include "helpers/EaseFraction.h"
#include "helpers/TransformExtensions.h"
#include "helpers/Utils.h"

namespace Game {

namespace {

using BaseCore::CheckPointType;
using BaseCore::StatePlayerType;

constexpr float kEnemyWaitFirstDelay = 0.1f;
constexpr float kEnemyCheckInterval = 0.1f;
constexpr float kShootingLookAtEnemySeconds = 1.5f;
constexpr float kAfterClearedSeconds = 1.5f;
constexpr float kReloadCheckInterval = 0.01f;
constexpr float kForcedReloadSeconds = 1.5f;
constexpr float kHpBarHideSeconds = 0.3f;
constexpr float kBeforeWalkingOnSeconds = 0.2f;
constexpr float kStartCheckInterval = 0.05f;
constexpr float kDoorFirstDelay = 0.1f;
constexpr float kAfterKickSeconds = 0.3f;
// Also the limit of the search: the comparison is strict, so an enemy this far away or farther is
// not picked.
constexpr float kNoEnemyDistance = 9999.0f;
constexpr float kStartLookSpeed = 200.0f;
constexpr float kDoorLookSpeed = 20.0f;
constexpr float kHitShakeDecay = 0.001f;
constexpr float kHitShakeIntensity = 0.05f;
constexpr float kDeathShakeDecay = 0.0035f;
constexpr float kDeathShakeIntensity = 0.04f;

// False for an empty link. Turn and FirstShot rely on this test before they cast the current
// checkpoint to CheckPointEnemy.
bool IsOfType(const engine::Ref<CheckPoint>& checkPoint, CheckPointType type) {
  const CheckPoint* point = checkPoint.Get();
  return point && point->Type() == type;
}

void LookStraightForward(float speedRotation) {
  if (CameraController* camera = BaseCore::Controllers::Camera.Get())
    camera->LookStraightForward(speedRotation);
}

// The door tap counts only once start-up has built the level and play may begin.
bool GameReadyForTap() {
  const GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->IsInitiation && !GameController::IsLevelCreated;
}

}  // namespace

void Player::Start() {
  BaseCore::Events::GameStarted.Subscribe(this, &Player::GameStarted);
  BaseCore::Events::FirstShot.Subscribe(this, &Player::FirstShot);
  BaseCore::Events::EnemyDead.Subscribe(this, &Player::EnemyDead);
  _subscribed = true;
}

void Player::OnDestroy() {
  // A player destroyed before its Start ran has nothing to unsubscribe.
  if (!_subscribed) return;
  BaseCore::Events::GameStarted.Unsubscribe(this, &Player::GameStarted);
  BaseCore::Events::FirstShot.Unsubscribe(this, &Player::FirstShot);
  BaseCore::Events::EnemyDead.Unsubscribe(this, &Player::EnemyDead);
}

// The list must not be empty and its first entry must be set, because the player is placed there.
void Player::Initiation(engine::Ref<engine::BezierSpline> spline,
                        const std::vector<engine::Ref<CheckPoint>>& checkPoints) {
  _checkPoints = checkPoints;
  State = StatePlayerType::Idle;
  _playerMover->spline = spline;
  _rigidbody->SetPosition(_checkPoints.front()->transform().position());
}

bool Player::IsStartCheckPoint() const {
  return IsOfType(_currentCheckPoint, CheckPointType::Start);
}

bool Player::IsDestructibleDoorCheckPoint() const {
  return IsOfType(_currentCheckPoint, CheckPointType::DestructibleDoor);
}

float Player::ProgressFloat() const {
  return _playerMover->NormalizedT();
}

// Progress in whole percent, as reported when the level is lost: 0.456 of the path gives 46.
int Player::ProgressInt() const {
  return EngineHelpers::Utils::RoundToInt(static_cast<double>(_playerMover->NormalizedT()) * 100.0);
}

void Player::StartMoving() {
  _playerMover->StartMoving();
}

// The two flags are separate bans and either one is enough to stop a shot. Aiming begins in
// StandWhileThereAreEnemies, so clearing the flags while the player is still walking does not yet
// allow shooting.
bool Player::CanShoot() const {
  const GameController* game = BaseCore::Controllers::Game.Get();
  return game && game->State == BaseCore::StateScreen::GamePlay &&
         State == StatePlayerType::Aiming && !IsBanShooting && !IsBlockRotations;
}

void Player::OnTriggerEnter(engine::Collider& other) {
  if (State == StatePlayerType::Dead) return;
  if (!other.gameObject().CompareTag(BaseCore::Const::TAG_CHECK_POINT)) return;
  CheckPoint* checkPoint = other.gameObject().GetComponent<CheckPoint>();
  // A level being replaced still stands in the physics world until the end of the frame; its
  // checkpoints are not reached any more.
  if (!checkPoint || checkPoint->destroyRequested()) return;
  // Runs before _currentCheckPoint changes, so code called from here still finds the previous
  // checkpoint as the current one.
  checkPoint->Achieved(*this);

  _currentCheckPoint = checkPoint;
  // A checkpoint without a view point leaves the previous one in force.
  if (PointView* view = checkPoint->PointDirection()) _pointViewDirection = view->Root;
  if (ShootingController* shooting = _shootingController.Get()) shooting->ResetFirstShot();

  switch (checkPoint->Type()) {
    case CheckPointType::Enemies: {
      auto* pointEnemy = static_cast<CheckPointEnemy*>(checkPoint);
      // With no one left alive the player walks through without stopping, and _lastCheckPointEnemy
      // keeps pointing at the earlier fight.
      if (!pointEnemy->AreThereLivingEnemies()) return;
      // The previous fight is cleared away only when the next one begins, so its bodies stay in
      // place during the walk between them. The cast holds because only this case stores a
      // checkpoint in that link.
      if (auto* last = static_cast<CheckPointEnemy*>(_lastCheckPointEnemy.Get())) {
        last->HideAllEnemies();
        if (Level* level = BaseCore::Controllers::Level.Get()) level->ClearRuntime();
      }
      _lastCheckPointEnemy = checkPoint;
      // An older wait left running could end the look at the enemy or start the mover in the
      // middle of the new stand.
      StopEnemyWait();
      _enemyWait = StartRoutine(StandWhileThereAreEnemies(pointEnemy, kEnemyWaitFirstDelay));
      return;
    }
    case CheckPointType::Start:
      // Raised before the routine starts, because StartPoint waits only while it is set;
      // GameStarted lowers it.
      IsBlockRotations = true;
      _startWait.Stop();
      _startWait = StartRoutine(StartPoint());
      if (AnimationController* animation = _animationController.Get()) animation->Revive();
      return;
    case CheckPointType::DestructibleDoor: {
      auto* door = static_cast<CheckPointDestructibleDoor*>(checkPoint);
      // A door that needs no stop is kicked in passing: the mover keeps running and no tap is
      // awaited.
      if (!door->NeedStopMove()) {
        if (AnimationController* animation = _animationController.Get()) animation->LegKick();
        door->MakeDamageDoor();
        return;
      }
      IsBlockRotations = true;
      _doorWait.Stop();
      _doorWait = StartRoutine(DestructibleDoor(door));
      return;
    }
    default:
      return;
  }
}

// The two belong together: the wait starts the look timeout, and stopping only the wait would
// leave the timeout to clear _isLookAtEnemy during a later fight.
void Player::StopEnemyWait() {
  _enemyWait.Stop();
  _lookAtEnemyTimeout.Stop();
}

// Holds the player at an enemy checkpoint until it is cleared, then prepares the walk onwards.
// Turning to the enemy begins at once, while aiming starts only after the delay.
engine::Routine Player::StandWhileThereAreEnemies(engine::Ref<CheckPointEnemy> pointEnemy,
                                                  float delay) {
  _playerMover->StopMoving();
  _isLookAtEnemy = true;
  co_await engine::WaitSeconds(delay);

  State = StatePlayerType::Aiming;
  const Level* level = BaseCore::Controllers::Level.Get();
  // In melee both bans stay on and no timeout is started, so the view follows the nearest enemy
  // for the whole fight. In the other game types the guided look ends after
  // kShootingLookAtEnemySeconds.
  if (level && level->GameType == BaseCore::GameType::MeleeCombat) {
    IsBanShooting = true;
    IsBlockRotations = true;
  } else {
    IsBanShooting = false;
    IsBlockRotations = false;
    _lookAtEnemyTimeout = StartRoutine(StopLookingAtEnemyLater());
  }

  // The link is tested again on each pass, because the checkpoint may be destroyed while the
  // routine sleeps.
  while (pointEnemy && pointEnemy->AreThereLivingEnemies())
    co_await engine::WaitSeconds(kEnemyCheckInterval);

  if (pointEnemy) BaseCore::Events::CheckPointEnemyIsCleared(*pointEnemy);
  // With a loaded weapon the player leaves 1.5 + 0.2 = 1.7 seconds after the clearing is noticed;
  // a forced reload makes that 3.2 seconds. A reload already under way adds the time it still
  // needs.
  co_await engine::WaitSeconds(kAfterClearedSeconds);

  _isLookAtEnemy = false;
  IsBanShooting = true;
  IsBlockRotations = true;
  LookStraightForward(_speedRotation);
  // Walk on with a full magazine.
  while (_shootingController && _shootingController->IsReload())
    co_await engine::WaitSeconds(kReloadCheckInterval);
  // Asked only after a running reload has ended, so a magazine just filled is not reloaded again.
  if (_shootingController && _shootingController->NeedReload()) {
    _shootingController->ForcedReload();
    co_await engine::WaitSeconds(kForcedReloadSeconds);
  }
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get()) ui->HpBar()->Hide(kHpBarHideSeconds);
  co_await engine::WaitSeconds(kBeforeWalkingOnSeconds);
  _playerMover->ContinueMoving();
}

// Waits in real time, so slow motion does not stretch the guided look.
engine::Routine Player::StopLookingAtEnemyLater() {
  co_await engine::WaitRealSeconds(kShootingLookAtEnemySeconds);
  _isLookAtEnemy = false;
}

engine::Routine Player::StartPoint() {
  if (ShootingController* shooting = _shootingController.Get()) shooting->ResetReload();
  IsBanShooting = true;
  // Snaps to the heading of the path without easing, so the level opens with the body already
  // facing the way it will walk.
  Transform->SetRotation(_playerMover->GetTargetRotation());
  LookStraightForward(kStartLookSpeed);
  // Waits for the game to start. GameStarted clears the flag and the loop notices within about
  // 0.05 seconds; only then does the mover run and the menu give way to the game screen.
  while (IsBlockRotations)
    co_await engine::WaitSeconds(kStartCheckInterval);
  IsBanShooting = false;
  _playerMover->ContinueMoving();
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get()) {
    ui->HideMenuScreenCanvas();
    ui->ShowGameScreenCanvas();
  }
}

engine::Routine Player::DestructibleDoor(engine::Ref<CheckPointDestructibleDoor> doorPoint) {
  IsBanShooting = true;
  _playerMover->StopMoving();
  LookStraightForward(kDoorLookSpeed);
  co_await engine::WaitSeconds(kDoorFirstDelay);
  // Input is not read until the game is ready, so earlier taps do not kick the door.
  while (!GameReadyForTap())
    co_await engine::WaitSeconds(kStartCheckInterval);

  const engine::Input& input = scene().GetSystem<engine::Input>();
  // The frame wait comes before the test, so a press from the frame in which the loop begins does
  // not count. Anything else that clears the flag, such as GameStarted, ends the wait as well and
  // lets the kick go ahead.
  while (IsBlockRotations) {
    co_await engine::NextFrame();
    if (input.GetMouseButtonDown()) IsBlockRotations = false;
  }

  if (AnimationController* animation = _animationController.Get()) animation->LegKick();
  if (doorPoint) doorPoint->MakeDamageDoor();
  // The kick gets 0.3 seconds before the player walks on through the door.
  co_await engine::WaitSeconds(kAfterKickSeconds);
  IsBanShooting = false;
  _playerMover->ContinueMoving();
}

void Player::Update() {
  Turn();
}

// Eases the body by a share of the remaining angle each frame, in unscaled time so that slow
// motion does not slow the turn. Nothing happens before the first checkpoint is reached or after
// death.
void Player::Turn() {
  if (State == StatePlayerType::Dead || !_currentCheckPoint) return;
  const float fraction = EngineHelpers::EaseFraction(_speedRotation, clock().unscaledDeltaTime());
  engine::Transform& body = *Transform;
  if (_isLookAtEnemy && IsOfType(_currentCheckPoint, CheckPointType::Enemies)) {
    const auto& pointEnemy = static_cast<const CheckPointEnemy&>(*_currentCheckPoint);
    const Zombie::Enemy* enemy = GetNearestEnemy(pointEnemy.ListEnemies());
    // With no enemy to track the body keeps its heading and does not fall back to the path's view
    // point.
    if (!enemy) return;
    const engine::Transform* hips = enemy->Hips.Get();
    const glm::vec3 target = hips ? hips->position() : enemy->transform().position();
    glm::vec3 direction = target - body.position();
    if (glm::length(direction) == 0.0f) return;
    direction = glm::normalize(direction);
    direction.y = 0.0f;
    // An enemy straight above or below leaves nothing once the height is removed, and a zero
    // vector has no heading. Dropping the height keeps the body upright.
    if (glm::length(direction) == 0.0f) return;
    const glm::quat look = engine::LookRotation(direction);
    body.SetRotation(glm::slerp(body.rotation(), look, fraction));
    return;
  }
  if (const engine::Transform* point = _pointViewDirection.Get();
      point && State == StatePlayerType::Walk) {
    EngineHelpers::TransformExtensions::LookAtXZ(
        body, point->position(), fraction, EngineHelpers::TransformExtensions::RotateType::Slerp);
  }
}

Zombie::Enemy* Player::GetNearestEnemy(
    const std::vector<engine::Ref<Zombie::Enemy>>& enemies) const {
  // A living zombie comes first: a body just cut down can be flung far off, behind the player
  // or through a wall, and the view must not follow it away from the zombies still coming.
  Zombie::Enemy* nearest[2] = {nullptr, nullptr};
  // Slot 0 is for the living and slot 1 for the dying. With a dying zombie at 2 and a living one
  // at 8, the living one is returned; the dying one is used only when slot 0 stays empty.
  float best[2] = {kNoEnemyDistance, kNoEnemyDistance};
  const glm::vec3 from = Transform->position();
  for (const auto& ref : enemies) {
    Zombie::Enemy* enemy = ref.Get();
    if (!enemy || !enemy->CanBeTracked()) continue;
    // The zombie walks its Root child; the object itself stays where the level placed it.
    const engine::Transform* root = enemy->Transform ? enemy->Transform.Get() : &enemy->transform();
    const float distance = glm::distance(from, root->position());
    const int dying = enemy->IsAlive() ? 0 : 1;
    // On equal distances the enemy earlier in the list stays chosen.
    if (distance < best[dying]) {
      best[dying] = distance;
      nearest[dying] = enemy;
    }
  }
  return nearest[0] ? nearest[0] : nearest[1];
}

void Player::TakeDamage() {
  // Each accepted hit costs one point, and hits after death are ignored, so listeners hear of zero
  // health once per life.
  if (State == StatePlayerType::Dead || _hp <= 0) return;
  _hp -= 1;
  // Announced before Die, so listeners learn of zero health before they learn of the death.
  BaseCore::Events::HpChanged(_hp);
  if (_hp <= 0) {
    _hp = 0;
    Die();
  }
  // The killing blow gets this feedback too, after Die has already done its part.
  if (const BaseCore::VibrationSettings* vibration = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibration->TakingDamage);
  CameraController::ShakeCurrent(kHitShakeDecay, kHitShakeIntensity);
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get()) ui->ScreenGlow()->Show();
}

void Player::Die() {
  if (State == StatePlayerType::Dead) return;
  // Set before anything else is called, so code reached from here finds the player dead and cannot
  // enter Die again.
  State = StatePlayerType::Dead;
  if (const GameController* game = BaseCore::Controllers::Game.Get()) {
    const Level* level = BaseCore::Controllers::Level.Get();
    BaseCore::Analytics::LevelFinished(level ? level->NameLevel() : std::string(),
                                       game->ReportedLevelNumber(), game->LevelCount(),
                                       game->LevelLoop(), engine::EnumName(game->LevelType()),
                                       BaseCore::ResultType::lose, ProgressInt());
  }
  // Otherwise the wait would walk the dead player on once its checkpoint was cleared.
  StopEnemyWait();
  // A dead player must not kick the door it was waiting at when the lose screen is tapped.
  _doorWait.Stop();
  if (AnimationController* animation = _animationController.Get()) animation->Dead();
  if (ShootingController* shooting = _shootingController.Get()) shooting->Dead();
  BaseCore::Events::PlayerDead(clock());
  CameraController::ShakeCurrent(kDeathShakeDecay, kDeathShakeIntensity);
}

void Player::GameStarted() {
  IsBlockRotations = false;
}

// Passes the shot on to each living enemy of the current checkpoint. At other kinds of checkpoint
// it does nothing.
void Player::FirstShot() {
  if (!IsOfType(_currentCheckPoint, CheckPointType::Enemies)) return;
  const auto& pointEnemy = static_cast<const CheckPointEnemy&>(*_currentCheckPoint);
  for (const auto& enemy : pointEnemy.ListEnemies())
    if (enemy && enemy->IsAlive()) enemy->FirstShot();
}

void Player::EnemyDead(Zombie::Enemy& /*enemy*/) {}

void Player::ResetState() {
  if (UI::UIController* ui = BaseCore::Controllers::UI.Get())
    if (UI::ScreenGlow* glow = ui->ScreenGlow()) glow->TurnOff();
  // The mover and the waits stop before the position is rewound; a wait still running could call
  // ContinueMoving on the fresh run. State is not touched here; Initiation sets it to Idle.
  _playerMover->StopMoving();
  StopEnemyWait();
  _startWait.Stop();
  _doorWait.Stop();
  // Forgotten so that the first fight of the next run does not hide enemies or clear the runtime
  // on behalf of the last one.
  _lastCheckPointEnemy = nullptr;
  // Cleared only after the start and door waits have been stopped, because this flag is what would
  // release them.
  IsBlockRotations = false;
  if (AnimationController* animation = _animationController.Get()) animation->Revive();
  if (MeleeCombatController* melee = _meleeCombatController.Get()) melee->ResetState();
  _isLookAtEnemy = false;
  _playerMover->SetNormalizedT(0.0f);
  _hp = _hpFull;
  BaseCore::Events::HpChanged(_hpFull);
}

}  // namespace Game

namespace Game {

// Transform, _rigidbody and _playerMover have to be linked, as the methods above use them
// directly. The animation, shooting and melee controllers may be left empty.
void Player::Reflect(::engine::TypeBuilder<Player>& type) {
  type.Field("Transform", &Player::Transform)
      .Field("_rigidbody", &Player::_rigidbody)
      .Field("_animationController", &Player::_animationController)
      .Field("_playerMover", &Player::_playerMover)
      .Field("_shootingController", &Player::_shootingController)
      .Field("_meleeCombatController", &Player::_meleeCombatController)
      .Field("_hpFull", &Player::_hpFull)
      .Field("_speedStart", &Player::_speedStart)
      .Field("_speedRun", &Player::_speedRun)
      .Field("_speedRotation", &Player::_speedRotation)
      .Operation("RemoveRotationBlock", &Player::RemoveRotationBlock)
      .Operation("StartMoving", &Player::StartMoving)
      .Operation("ResetState", &Player::ResetState)
      .Operation("TakeDamage", &Player::TakeDamage);
}

}  // namespace Game
