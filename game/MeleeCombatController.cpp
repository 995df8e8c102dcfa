/*
 * Turns a pointer drag into blade movement and blade contacts into damage. Each active Update
 * reads the drag, derives a movement and a swipe speed, and then either eases the blade back to
 * its rest pose or moves two smoothed screen points whose world positions give the blade its place
 * and heading. The collision callbacks use the swipe speed Update left behind, so a contact is
 * judged by the latest measured swipe. Limb hits also pass a cool-down that a routine ends. Start
 * has to run first, because it captures the screen centre, the rest pose and the camera.
 */
#include "game/MeleeCombatController.h"

#include <algorithm>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/VibrationSettings.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/marionette.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ObjectGettingDamage.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"
#include "helpers/SmoothDamp.h"
#include "helpers/TransformExtensions.h"

namespace Game {

using BaseCore::Controllers;
using BaseCore::Events;

void MeleeCombatController::Reflect(engine::TypeBuilder<MeleeCombatController>& type) {
  type.Field("_layerMask", &MeleeCombatController::_layerMask)
      .Field("_swordData", &MeleeCombatController::_swordData)
      .Field("_pointContact", &MeleeCombatController::_pointContact)
      .Field("_transform", &MeleeCombatController::_transform)
      .Field("_mesh", &MeleeCombatController::_mesh)
      .Field("_rootTrail", &MeleeCombatController::_rootTrail)
      .Field("_colliders", &MeleeCombatController::_colliders)
      .Field("_psHitZombie", &MeleeCombatController::_psHitZombie)
      .Field("_psPunchEfects", &MeleeCombatController::_psPunchEfects)
      .Operation("ResetState", &MeleeCombatController::ResetState)
      .Operation("SetCollidersEnabled", &MeleeCombatController::SetCollidersEnabled);
}

namespace {

void Vibrate() {
  if (const BaseCore::VibrationSettings* vibration = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibration->BatBlow);
}

// Shortens an over-long vector to the radius and keeps its direction: (30, 40) has length 50, so a
// radius of 10 gives (6, 8). The second test keeps a zero vector out of the division should the
// radius be negative.
glm::vec2 ClampLength(glm::vec2 value, float radius) {
  const float length = glm::length(value);
  return length > radius && length > 0.0f ? value * (radius / length) : value;
}

}  // namespace

bool MeleeCombatController::IsActive() const {
  const Level* level = Controllers::Level.Get();
  return level && level->GameType == BaseCore::GameType::MeleeCombat &&
         !GameController::IsLevelComplete;
}

void MeleeCombatController::Start() {
  // The subscription lasts until OnDestroy, also while GameTypeChanged has this object switched
  // off; otherwise no event could switch it on again.
  Events::GameTypeChanged.Subscribe(this, &MeleeCombatController::GameTypeChanged);
  if (!_transform) _transform = &transform();
  const CameraController* cameraController = Controllers::Camera.Get();
  _camera = cameraController ? cameraController->Camera() : engine::Camera::Main(scene());
  const engine::Screen& screen = scene().GetSystem<engine::Screen>();
  // The blade's screen points are kept as offsets from this centre, and UpdatePos adds it back
  // before the conversion to world space. On a 1080 by 1920 screen it is (540, 960).
  _startMouseOffset = glm::vec2(static_cast<float>(screen.width()) * 0.5f,
                                static_cast<float>(screen.height()) * 0.5f);
  // The rest pose is kept in local space, so it stays right when the parent moves or turns.
  _startPosLocal = _transform->localPosition();
  _startRotationLocal = _transform->localRotation();
  _wasControlling = false;
  _waitForFirstInput = true;
  _mouseDelta = glm::vec2(0.0f);
  _damageFromMelee = DamageFromMelee{};
  SetCollidersEnabled(_swordData.ColliderEnabledOnStart);
}

void MeleeCombatController::OnDestroy() {
  Events::GameTypeChanged.Unsubscribe(this, &MeleeCombatController::GameTypeChanged);
}

void MeleeCombatController::GameTypeChanged(BaseCore::GameType gameType) {
  gameObject().SetActive(gameType == BaseCore::GameType::MeleeCombat);
}

// Switches the colliders' whole game objects, so anything else on those objects goes on and off
// with them. Empty links are skipped.
void MeleeCombatController::SetCollidersEnabled(bool value) {
  for (const auto& collider : _colliders)
    if (collider) collider->gameObject().SetActive(value);
}

// Gives the pointer's travel in pixels since the previous call. It stores the position as it goes,
// so a second call in the same frame would use up the movement.
glm::vec2 MeleeCombatController::GetMouseDelta() {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  const engine::Screen& screen = scene().GetSystem<engine::Screen>();
  const glm::vec2 position = input.mousePosition();
  const bool onScreen = position.x >= 0.0f && position.y >= 0.0f &&
                        position.x < static_cast<float>(screen.width()) &&
                        position.y < static_cast<float>(screen.height());
  if (onScreen && input.GetMouseButton()) {
    if (_lastMousePosValid) {
      const glm::vec2 delta = position - _lastMousePos;
      _lastMousePos = position;
      return delta;
    }
    // The first sample of a press only sets the reference point. After a release at x = 100, a new
    // press at x = 700 yields 0 and not a jump of 600.
    _lastMousePosValid = true;
    _lastMousePos = position;
    return glm::vec2(0.0f);
  }
  // A release or a pointer off the screen drops the reference, so the next press starts afresh.
  _lastMousePosValid = false;
  return glm::vec2(0.0f);
}

void MeleeCombatController::Update() {
  if (!IsActive()) return;
  const engine::Clock& time = clock();
  // Unscaled time keeps the blade's pace and the measured swipe speed the same in slow motion.
  const float deltaTime = time.unscaledDeltaTime();
  const bool held = scene().GetSystem<engine::Input>().GetMouseButton();

  _mouseDelta = GetMouseDelta() * _swordData.Sensitivity;
  // The squared length is compared, so a move has to be longer than 0.1 to count. A finger that
  // stops just before release therefore leaves the last real move in place.
  if (glm::dot(_mouseDelta, _mouseDelta) > 0.01f) _lastMouseDeltaGreaterZero = _mouseDelta;
  // True for the single frame of the release, since _wasControlling still holds the previous
  // frame's state.
  if (_wasControlling && !held)
    _timerBackToOriginDelay.Start(_swordData.BackToOriginDelay, true, time);
  _timerBackToOriginDelay.UpdateUnscaled(time);
  // Just released: the blade coasts on with the last real movement.
  if (_timerBackToOriginDelay.State() == EngineHelpers::TimerState::Running)
    _mouseDelta = _lastMouseDeltaGreaterZero;

  // Stays true for one frame only and tells RepositionsNow that this press is the first. The
  // colliders come on at the same moment, whatever ColliderEnabledOnStart left them at.
  bool isFirstInput = false;
  if (_waitForFirstInput && held) {
    _waitForFirstInput = false;
    SetCollidersEnabled(true);
    isFirstInput = true;
  }

  // movement drives the near point, while _lastMouseDelta drives the far point, the swipe speed
  // and the direction of a limb's push. Each branch below has to set both.
  glm::vec2 movement;
  bool toRest = false;
  if (!_swordData.AddSwipe) {
    _lastMouseDelta = movement = _mouseDelta;
    toRest = !held && _swordData.BackToOriginEnabled;
  } else if (held) {
    _lastMouseDelta = movement = _mouseDelta;
    if (glm::dot(movement, movement) > 0.01f) _moveMouseDelta = movement;
  } else {
    // Only the direction of the last real move is kept; the pace is fixed. At 60 frames a second
    // the sweep is 9000 / 60 = 150 pixels a frame. toRest then decides whether the points follow
    // it or the blade goes home.
    const float length = glm::length(_moveMouseDelta);
    movement = length > 0.0f ? _moveMouseDelta / length * (kSwipeAfterRelease * deltaTime)
                             : glm::vec2(0.0f);
    _lastMouseDelta = movement;
    toRest = _swordData.BackToOriginEnabled;
  }
  // Measured against time, not frames, so a blow needs the same swipe at any frame rate.
  if (deltaTime > 0.0f) _swipeSpeed = glm::length(_lastMouseDelta) / deltaTime;

  // Going home moves only the transform. The near and far points stay where they were, and the
  // next drag continues from them unless the press repositions the blade.
  if (toRest || _waitForFirstInput || !_camera) {
    if (_swordData.BackToOriginEnabled && !_waitForFirstInput) BackToOrigin(deltaTime);
    // Needed on this path too: with the old value left in place, every later frame would look like
    // a release and restart the delay timer.
    _wasControlling = held;
    return;
  }

  const bool reposition = RepositionsNow(isFirstInput);
  // Both points get the same finger movement but have their own depth and factor. With factors of
  // 1 and 2, say, a 10 pixel drag moves them 10 and 20 pixels, which tilts the blade into the
  // swipe.
  const glm::vec3 nearPoint =
      UpdatePos(_pos2D_near_target, _pos2D_near, _swordData.PosZNear, _swordData.FactorNear,
                _swordData.LerpSpeedNear, _smoothVelocity_near, movement,
                _swordData.SwordOffsetNear, reposition);
  const glm::vec3 farPoint =
      UpdatePos(_pos2D_far_target, _pos2D_far, _swordData.PosZFar, _swordData.FactorFar,
                _swordData.LerpSpeedFar, _smoothVelocity_far, _lastMouseDelta,
                _swordData.SwordOffsetFar, reposition);
  engine::Transform& blade = *_transform;
  blade.SetPosition(nearPoint);
  // Coinciding points give no heading, so the blade then keeps its last rotation.
  const glm::vec3 along = farPoint - nearPoint;
  if (glm::dot(along, along) > 0.0f) blade.SetRotation(engine::LookRotation(along));

  // The roll follows the gap the smoothed point still has to close: a gap of (0, 5) gives 90
  // degrees. Once the gap is shorter than about 0.32 the last angle stays, so a resting blade does
  // not twitch.
  _direction = _pos2D_near_target - _pos2D_near;
  if (glm::dot(_direction, _direction) > 0.1f)
    _targetAngle = glm::degrees(std::atan2(_direction.y, _direction.x));
  // Each rolled part takes its own step, so with both the roll runs twice as fast.
  for (engine::Transform* rolled :
       {_swordData.TurnBlade ? _mesh.Get() : nullptr, _rootTrail.Get()}) {
    if (!rolled) continue;
    RollStep();
    const glm::vec3 euler = rolled->eulerAngles();
    rolled->SetEulerAngles(glm::vec3(euler.x, euler.y, _currentAngle));
  }
  _wasControlling = held;
}

bool MeleeCombatController::RepositionsNow(bool isFirstInput) const {
  if (!scene().GetSystem<engine::Input>().GetMouseButtonDown()) return false;
  return _swordData.RepositionOnInputDown || (isFirstInput && _swordData.RepositionOnFirstInput);
}

// Moves one blade point and returns its world position. target gathers the raw movement and
// current trails behind it; both are changed in place. _camera must be set, which Update checks
// before calling.
glm::vec3 MeleeCombatController::UpdatePos(glm::vec2& target, glm::vec2& current, float depth,
                                           float factor, float followSpeed, glm::vec2& velocity,
                                           glm::vec2 movement, glm::vec3 offset, bool reposition) {
  const float deltaTime = clock().unscaledDeltaTime();
  if (reposition) {
    // The blade starts under the finger, as if the finger had come there from the screen's
    // centre: the tip keeps its lead over the grip, and nothing jumps on the next move.
    const glm::vec2 finger = scene().GetSystem<engine::Input>().mousePosition() - _startMouseOffset;
    target = finger * factor;
    current = target;
    velocity = glm::vec2(0.0f);
    movement = glm::vec2(0.0f);
  }
  // The limit scales with the factor just as the movement does, so both points reach their edge at
  // the same finger offset.
  const float radius = _swordData.MaxDistance2D * factor;
  // Travel beyond the edge is discarded, so a reversal shows at once: with radius 600 a target
  // pushed to 700 is stored as 600, and 50 pixels back gives 550.
  target = ClampLength(target + movement * factor, radius);
  // A reposition copies the finger's place unlimited, so current may lie outside the circle here.
  current = ClampLength(current, radius);
  // At follow speed 10 a 0.02 second frame closes 0.2 of the gap. The cap at 1 makes a very long
  // frame land on the target instead of passing it.
  if (_swordData.UseLerp)
    current += (target - current) * std::clamp(deltaTime * followSpeed, 0.0f, 1.0f);
  else
    current = EngineHelpers::SmoothDamp(current, target, velocity, _swordData.SmoothTime,
                                        kMaxSmoothSpeed, deltaTime);
  current = ClampLength(current, radius);
  return _camera->ScreenToWorldPoint(glm::vec3(current + _startMouseOffset, depth)) + offset;
}

// Both modes step by the signed difference instead of heading for _targetAngle itself.
// _currentAngle is not wrapped back, so the two values may lie whole turns apart.
void MeleeCombatController::RollStep() {
  const float deltaTime = clock().unscaledDeltaTime();
  const float delta = EngineHelpers::DeltaAngle(_currentAngle, _targetAngle);
  if (_swordData.UseLerp)
    _currentAngle += delta * std::clamp(_swordData.AngleLerpSpeed * deltaTime, 0.0f, 1.0f);
  else
    _currentAngle =
        EngineHelpers::SmoothDamp(_currentAngle, _currentAngle + delta, _angleVelocity,
                                  _swordData.AngleSmoothTime, kMaxSmoothSpeed, deltaTime);
}

// Covers a share of the remaining way each frame, so the blade slows as it nears home: speed 5
// over 0.02 seconds gives a step of 0.1.
void MeleeCombatController::BackToOrigin(float deltaTime) {
  engine::Transform& blade = *_transform;
  const float t = _swordData.BackToOriginLerpSpeed * deltaTime;
  const float step = std::clamp(t, 0.0f, 1.0f);
  blade.SetLocalPosition(glm::mix(blade.localPosition(), _startPosLocal, step));
  blade.SetLocalRotation(glm::slerp(blade.localRotation(), _startRotationLocal, step));
}

void MeleeCombatController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.collider || collision.contactCount == 0) return;
  BladeTouched(collision.collider->gameObject(), collision.contactBuffer[0].point);
}

// Goes straight to TouchLimb, so a prop is not struck again for as long as contact lasts. Slow
// contacts are dropped before that call, which keeps a resting blade from spending the cool-down.
void MeleeCombatController::OnCollisionStay(const engine::Collision& collision) {
  if (!collision.collider || collision.contactCount == 0 || !IsFastSwipe()) return;
  TouchLimb(collision.collider->gameObject(), collision.contactBuffer[0].point, true);
}

void MeleeCombatController::BladeTouched(engine::GameObject& touched, glm::vec3 contact) {
  const bool fast = IsFastSwipe();
  HitProp(touched, contact, fast);
  TouchLimb(touched, contact, fast);
}

void MeleeCombatController::TouchLimb(engine::GameObject& touched, glm::vec3 contact, bool fast) {
  // One flag serves the whole blade: during the cool-down no limb is accepted, not even one of
  // another zombie.
  if (_isMakeDamage) return;
  Zombie::Limb* limb = touched.GetComponent<Zombie::Limb>();
  if (!limb || !limb->IsAlive() || (_lastLimbDamage && _lastLimbDamage.Get() == limb)) return;
  _lastLimbDamage = limb;
  _isMakeDamage = true;
  StartRoutine(LimbCoolDown());
  // A slow touch spends the cool-down and deals nothing.
  if (!fast) return;
  HitLimb(*limb, contact);
}

void MeleeCombatController::HitProp(engine::GameObject& touched, glm::vec3 contact, bool fast) {
  ObjectGettingDamage* prop = touched.GetComponent<ObjectGettingDamage>();
  if (!prop || !fast) return;
  // Pushes the prop from the contact towards its own position. When the two coincide the push is
  // zero, because normalising a zero vector would give NaN.
  const glm::vec3 away = touched.transform().position() - contact;
  prop->TakeDamage(kPropDamage,
                   glm::dot(away, away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f));
  Vibrate();
  CameraController::ShakeCurrent(kShakeDecay, kShakeIntensity);
}

void MeleeCombatController::HitLimb(Zombie::Limb& limb, glm::vec3 contact) {
  // The owner's life decides only the vibration, the shake and the punch effect. The push and the
  // damage below also reach a living limb of a dead zombie.
  const Zombie::Enemy* enemy = limb.Owner();
  if (enemy && enemy->IsAlive()) {
    Vibrate();
    CameraController::ShakeCurrent(kShakeDecay, kShakeIntensity);
    const BaseCore::GameSettings* settings = BaseCore::App::GameSettings();
    if (settings && settings->AdditionalEffectOfHitBat) PunchEffect(contact);
  }

  // The push follows the swipe: a point a little along it from the contact, seen from the blade.
  const glm::vec2 swipe = glm::normalize(_lastMouseDelta) * kContactOffset;
  glm::vec3 pushedTo;
  // With a marker the offset is applied in the space of the marker's parent; without one, the
  // blade's own rotation turns it.
  if (engine::Transform* point = _pointContact.Get()) {
    point->SetPosition(contact);
    point->SetLocalPosition(point->localPosition() + glm::vec3(swipe, 0.0f));
    pushedTo = point->position();
  } else {
    pushedTo = contact + _transform->rotation() * glm::vec3(swipe, 0.0f);
  }
  const glm::vec3 fromBlade = pushedTo - _transform->position();
  _damageFromMelee.direction =
      glm::dot(fromBlade, fromBlade) > 0.0f ? glm::normalize(fromBlade) : glm::vec3(0.0f);
  // Normalising fixed the swipe's length at kContactOffset, so the force is 9 * 10 = 90 however
  // fast the swipe was. The muscle hit below scales that to 9000.
  _damageFromMelee.force = glm::length(swipe) * kForcePerOffset;
  limb.TakeDamage(1.0f, glm::vec3(0.0f), &_damageFromMelee, nullptr);
  HitEffect(contact);
  if (engine::MuscleHitReceiver* muscle = limb.GetComponent<engine::MuscleHitReceiver>())
    muscle->Hit(kMuscleUnpin,
                _damageFromMelee.direction * _damageFromMelee.force * kMuscleForceScale, contact);
}

void MeleeCombatController::PunchEffect(glm::vec3 contact) {
  const int count = static_cast<int>(_psPunchEfects.size());
  if (count == 0) return;
  // The first effect and a random other one take turns.
  int index = 0;
  // With four effects, idEffect 0 leads to 1, 2 or 3, and the next call returns to 0. A single
  // effect stays at index 0.
  if (count >= 2 && idEffect == 0) index = random().Range(1, count);
  idEffect = index;
  const engine::GameObject* prefab = _psPunchEfects[static_cast<size_t>(index)].Get();
  if (!prefab) return;
  engine::GameObject& effect =
      scene().Instantiate(*prefab, contact, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  scene().Destroy(effect, kPunchEffectLife);
}

void MeleeCombatController::HitEffect(glm::vec3 contact) {
  if (_psHitZombie.empty()) return;
  const int index = random().Range(0, static_cast<int>(_psHitZombie.size()));
  const engine::GameObject* prefab = _psHitZombie[static_cast<size_t>(index)].Get();
  if (!prefab) return;
  const Level* level = Controllers::Level.Get();
  // Parented to the level's Runtime when there is a level, so the effect belongs to that level's
  // temporary objects.
  engine::GameObject& effect = scene().Instantiate(
      *prefab, contact, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), level ? level->Runtime.Get() : nullptr);
  EngineHelpers::TransformExtensions::LookAtDirectionXZ(effect.transform(),
                                                        transform().position() - contact);
  scene().Destroy(effect, kHitEffectLife);
}

// Another limb can be hit after 0.1 seconds. The last limb is forgotten 0.1 seconds later, so with
// no hit in between the same one can be cut again after 0.2 seconds.
engine::Routine MeleeCombatController::LimbCoolDown() {
  co_await engine::WaitSeconds(kLimbCoolDown);
  _isMakeDamage = false;
  co_await engine::WaitSeconds(kSameLimbBlock);
  _lastLimbDamage = nullptr;
}

}  // namespace Game
