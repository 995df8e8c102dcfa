/*
 * Turns touch input into shots: pressing or dragging on the panel begins aiming, and lifting the
 * finger fires the current weapon. A shot plays its effects, casts rays from the camera through
 * random points around the screen centre, applies damage where they land and then takes one off
 * the magazine count. The count, the reload flag and the time of the last shot are shared by the
 * handlers and the routines, and together they decide whether the next shot may start. Weapon
 * settings have to be applied, by Initiation or by the weapon-change handler, before anything can
 * fire. Reloading runs as a timed routine that refills the magazine and brings the sight back if
 * the player is still aiming.
 */
#include "game/ShootingController.h"

#include <algorithm>
#include <cmath>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/GameSettings.h"
#include "core/PlayerState.h"
#include "core/PointerData.h"
#include "core/SystemSettings.h"
#include "core/VibrationSettings.h"
#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/screen.h"
#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/ObjectGettingDamage.h"
#include "game/Player.h"
#include "game/weapon/Bullet.h"
#include "game/weapon/WeaponPresets.h"
#include "game/zombie/Gore.h"
#include "game/zombie/Limb.h"
#include "helpers/TransformExtensions.h"

namespace Game {

using BaseCore::Controllers;
using BaseCore::Events;
using BaseCore::StatePlayerType;
using BaseCore::WeaponType;

namespace {

// Each shot of a burst costs one from the magazine, so a full burst uses three.
constexpr int kBurstShots = 3;
constexpr double kBurstSpacingSeconds = 0.15;
constexpr float kHitEffectDelaySeconds = 0.01f;
constexpr float kHitEffectLifetimeSeconds = 2.0f;
// Lifts the decal along the surface normal so that it does not lie in the same plane as the
// surface and flicker.
constexpr float kDecalLift = 0.01f;
constexpr float kShotShakeDecay = 0.005f;
constexpr float kShotShakeIntensity = 0.035f;
constexpr float kPitchJitter = 0.1f;
// More pellets than this are split over the wide and the narrow circle.
constexpr int kPelletsInOneCircle = 8;
constexpr float kShortestShotDirection = 0.00001f;

// Unit direction between two points. Points that almost coincide give a zero vector, because
// dividing by such a length would produce huge or NaN components.
glm::vec3 DirectionOrZero(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 offset = to - from;
  const float length = glm::length(offset);
  return length < kShortestShotDirection ? glm::vec3(0.0f) : offset / length;
}

// Half of the pellets, an exact half going to the even neighbour as banker's rounding does.
int HalfRoundedToEven(int amount) {
  // Under the default rounding mode 9 gives 4.5 and then 4, while 11 gives 5.5 and then 6.
  return static_cast<int>(std::nearbyint(amount * 0.5));
}

// Looks for a component on the object of the hit collider first and on the object of the hit
// transform second, since the two may differ. Returns null when neither carries it.
template <class T>
T* FindOnHit(const engine::RaycastHit& hit) {
  if (hit.collider)
    if (T* found = hit.collider->gameObject().GetComponent<T>()) return found;
  if (hit.transform) return hit.transform->gameObject().GetComponent<T>();
  return nullptr;
}

Player* ThePlayer() {
  return Controllers::Player.Get();
}

}  // namespace

void ShootingController::Start() {
  Events::DownTouchPanel.Subscribe(this, &ShootingController::DownTouchPanel);
  Events::UpTouchPanel.Subscribe(this, &ShootingController::UpTouchPanel);
  Events::DragTouchPanel.Subscribe(this, &ShootingController::DragTouchPanel);
  Events::ChangedShootingSettings.Subscribe(this, &ShootingController::OnChangedShootingSettings);
  Events::ChangingWeapons.Subscribe(this, &ShootingController::HandlerChangingWeapons);
  // OnDestroy unsubscribes only if this is set, so a controller destroyed before Start leaves the
  // events alone.
  _subscribed = true;
  // Settings are already present if Initiation ran before Start; only otherwise is the current
  // weapon armed from the player state.
  if (!_shootingSettings)
    if (BaseCore::PlayerState* state = BaseCore::App::PlayerState())
      if (Weapon::WeaponPresets* weapon = state->Weapon()) HandlerChangingWeapons(*weapon);
  // The clamp matters: a negative count cast to size_t would become an enormous size.
  _projectorsArray.assign(static_cast<size_t>(std::max(_maxProjectors, 0)), {});
  // Without an assigned sight, the first one found under the scene roots is used.
  if (!_aim) {
    for (engine::Transform* root : scene().roots()) {
      if (Aim* aim = root->gameObject().GetComponentInChildren<Aim>(true)) {
        _aim = engine::Ref<Aim>(aim);
        break;
      }
    }
  }
}

void ShootingController::OnDestroy() {
  if (!_subscribed) return;
  Events::DownTouchPanel.Unsubscribe(this, &ShootingController::DownTouchPanel);
  Events::UpTouchPanel.Unsubscribe(this, &ShootingController::UpTouchPanel);
  Events::DragTouchPanel.Unsubscribe(this, &ShootingController::DragTouchPanel);
  Events::ChangedShootingSettings.Unsubscribe(this, &ShootingController::OnChangedShootingSettings);
  Events::ChangingWeapons.Unsubscribe(this, &ShootingController::HandlerChangingWeapons);
}

// Without a weapon controller handing over models, a weapon switch still arms the new weapon.
void ShootingController::HandlerChangingWeapons(Weapon::WeaponPresets& weapon) {
  // Once Initiation has run, it is responsible for arming weapons, and this handler steps aside so
  // the magazine is not filled and announced twice.
  if (_isInitiated) return;
  _isReload = false;
  ApplyShootingSettings(weapon.settings);
  Events::AmountBulletsHasChanged(_countShots, _countShots);
}

// Falls back to the shotgun without a player state. The numeric value of the type also serves as
// the index into the shot and reload clip lists.
BaseCore::WeaponType ShootingController::CurrentWeaponType() const {
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  return state ? state->currentWeaponType : WeaponType::Shotgun;
}

void ShootingController::PlayReloadSound() {
  const BaseCore::SystemSettings* system = BaseCore::App::SystemSettings();
  engine::AudioSource* source = _asWeapon.Get();
  const auto index = static_cast<size_t>(CurrentWeaponType());
  // The index is checked against the list size because a weapon type may have no reload clip
  // entry.
  if (!source || !system || !system->IsSounds || index >= _clipsReload.size()) return;
  if (!_clipsReload[index].empty()) source->PlayOneShot(_clipsReload[index].name);
}

void ShootingController::PlayEmptyClick() {
  const BaseCore::SystemSettings* system = BaseCore::App::SystemSettings();
  engine::AudioSource* source = _asWeapon.Get();
  if (source && system && system->IsSounds && !_clipEmpty.empty())
    source->PlayOneShot(_clipEmpty.name);
}

bool ShootingController::IsActive() const {
  const Level* level = Controllers::Level.Get();
  return level && level->GameType == BaseCore::GameType::Shooting;
}

// Takes over the muzzle, flash and sound of a newly held weapon model, then loads that weapon's
// settings with a full magazine. Null arguments leave the current references in place.
void ShootingController::Initiation(engine::ParticleSystem* psExplosionFire,
                                    engine::AudioSource* asExplosionFire,
                                    engine::Transform* muzzlePoint) {
  _isInitiated = true;
  if (muzzlePoint) _pointShot = engine::Ref<engine::Transform>(muzzlePoint);
  // A model without a flash or a sound of its own keeps the authored ones of the muzzle.
  if (psExplosionFire) _psExplosionFire = engine::Ref<engine::ParticleSystem>(psExplosionFire);
  if (asExplosionFire) {
    _asExplosionFire = engine::Ref<engine::AudioSource>(asExplosionFire);
    // Tells PlayEffects to keep the clip of the model's own source instead of choosing one by
    // weapon type.
    _hasWeaponSound = true;
  }
  _isReload = false;
  if (BaseCore::PlayerState* state = BaseCore::App::PlayerState())
    if (Weapon::WeaponPresets* weapon = state->Weapon()) ApplyShootingSettings(weapon->settings);
  Events::AmountBulletsHasChanged(_countShots,
                                  _shootingSettings ? _shootingSettings->amountShots : 0);
}

// Keeps a pointer to the caller's settings, not a copy, so they must outlive their use here.
// Applying settings also fills the magazine.
void ShootingController::ApplyShootingSettings(Weapon::ShootingSettings& shootingSettings) {
  _shootingSettings = &shootingSettings;
  _countShots = shootingSettings.amountShots;
}

// Refills at once, without the reload delay or sound. During a running reload it does nothing,
// since that routine fills the magazine itself when it ends.
void ShootingController::ResetReload() {
  if (!_shootingSettings || _isReload || _countShots >= _shootingSettings->amountShots) return;
  _countShots = _shootingSettings->amountShots;
  Events::AmountBulletsHasChanged(_countShots, _countShots);
}

// Reloads a partly used magazine the ordinary way, with the delay. A full magazine or a reload in
// progress is left alone.
void ShootingController::ForcedReload() {
  if (!_shootingSettings || _isReload || _countShots >= _shootingSettings->amountShots) return;
  StartReload();
}

void ShootingController::Dead() {
  if (Aim* aim = _aim.Get()) aim->Hide();
}

float ShootingController::Now() const {
  return static_cast<float>(clock().time());
}

// Every touch handler checks this first: the level must be a shooting level and the game screen
// must be in play.
bool ShootingController::PassesCommonGate() const {
  const GameController* game = Controllers::Game.Get();
  return IsActive() && game && game->State == BaseCore::StateScreen::GamePlay;
}

// With 0.5 seconds between shots and the last shot at 10.0, firing is possible again from 10.5. It
// is false without settings, which is what lets the shooting methods use the settings pointer
// unchecked.
bool ShootingController::IsCooledDown() const {
  return _shootingSettings && _timeShot <= Now() - _shootingSettings->timeBetweenShots;
}

// The began-aim flag keeps one touch from starting the aim repeatedly; it is cleared when the
// finger lifts.
bool ShootingController::CanBeginAim() const {
  const Player* player = ThePlayer();
  return player && !player->IsBlockRotations && player->State == StatePlayerType::Aiming &&
         !_isBeganAim && _countShots > 0 && IsCooledDown() && !_isReload;
}

void ShootingController::BeginAim() {
  _isBeganAim = true;
  Events::PlayerBeganAim();
}

void ShootingController::DownTouchPanel(glm::vec2) {
  if (!PassesCommonGate()) return;
  if (CanBeginAim()) BeginAim();
}

// A press may come too early, for example during the cooldown or a reload. Trying again on each
// drag lets the same touch begin aiming as soon as the conditions hold.
void ShootingController::DragTouchPanel(const BaseCore::PointerData&) {
  if (!PassesCommonGate()) return;
  const Aim* aim = _aim.Get();
  if (CanBeginAim() && !(aim && aim->IsActive())) BeginAim();
}

void ShootingController::UpTouchPanel(glm::vec2) {
  if (!PassesCommonGate()) return;
  const Player* player = ThePlayer();
  if (!player || player->State == StatePlayerType::Dead) return;
  if (_countShots > 0 && IsCooledDown() && !_isReload && player->CanShoot()) {
    // Announced for the first shot only, until the flag is reset.
    if (!_firstShot) {
      _firstShot = true;
      Events::FirstShot();
    }
    switch (CurrentWeaponType()) {
      case WeaponType::AssaultRifle:
        StartRoutine(ShootAssaultRifle());
        break;
      case WeaponType::Pistol:
        ShootPistol();
        break;
      // Any type other than rifle and pistol fires as a shotgun.
      default:
        ShootShotgun();
        break;
    }
    // Raised once per release, so a rifle burst counts as one shot here although it uses several
    // bullets.
    Events::PlayerShot();
  } else if ((_countShots <= 0 || _isReload) && player->CanShoot()) {
    // The trigger of an empty or reloading weapon clicks.
    PlayEmptyClick();
  }
  _isBeganAim = false;
}

void ShootingController::PlayEffects() {
  if (engine::ParticleSystem* flash = _psExplosionFire.Get()) flash->Play();
  const BaseCore::SystemSettings* system = BaseCore::App::SystemSettings();
  if (engine::AudioSource* sound = _asExplosionFire.Get(); sound && system && system->IsSounds) {
    const auto index = static_cast<size_t>(CurrentWeaponType());
    // Only a source that did not come with the weapon model gets its clip from the list for the
    // current weapon type.
    if (!_hasWeaponSound && index < _clipsShot.size() && !_clipsShot[index].empty())
      sound->SetClip(_clipsShot[index].name);
    sound->SetPitch(sound->pitch() * (1.0f + random().Range(-kPitchJitter, kPitchJitter)));
    sound->Play();
  }
  CameraController::ShakeCurrent(kShotShakeDecay, kShotShakeIntensity);
  if (const BaseCore::VibrationSettings* vibration = BaseCore::App::VibrationSettings())
    BaseCore::App::Vibrate(vibration->ShootPlayer);
}

// Common end of each shot. It restarts the cooldown, so a burst cools down from its last bullet,
// and it takes off one count however many pellets flew.
void ShootingController::FinishShot() {
  _timeShot = Now();
  _countShots -= 1;
  Events::AmountBulletsHasChanged(_countShots, _shootingSettings->amountShots);
  StartRoutine(CheckCountOfShots());
}

void ShootingController::ShootOnce(float radiusRange) {
  PlayEffects();
  Raycast(1, radiusRange);
  FinishShot();
}

void ShootingController::ShootPistol() {
  ShootOnce(_shootingSettings->radiusRange);
}

// One blast costs one count. Up to 8 pellets share the narrow circle; 9 pellets split into 4 in
// the wide circle and 5 in the narrow one, and the subtraction keeps the total exact for odd
// amounts.
void ShootingController::ShootShotgun() {
  PlayEffects();
  const int pellets = _shootingSettings->amountBuckshot;
  if (pellets > kPelletsInOneCircle) {
    const int half = HalfRoundedToEven(pellets);
    Raycast(half, _shootingSettings->radiusRangeBig);
    Raycast(pellets - half, _shootingSettings->radiusRange);
  } else {
    Raycast(pellets, _shootingSettings->radiusRange);
  }
  FinishShot();
}

// Fires at about 0, 0.15 and 0.3 seconds. Each bullet has its own effects, ray and ammunition
// update.
engine::Routine ShootingController::ShootAssaultRifle() {
  for (int i = 0; i < kBurstShots; ++i) {
    ShootOnce(_shootingSettings->radiusRange);
    co_await engine::WaitSeconds(kBurstSpacingSeconds);
    if (_countShots <= 0 && !_isReload) co_return;
  }
}

// Waiting for the end of the frame lets the release handler finish first, so for a pistol or
// shotgun the shot event comes before the reload event.
engine::Routine ShootingController::CheckCountOfShots() {
  co_await engine::EndOfFrame();
  if (NeedReload()) StartReload();
}

// Does not check for a running reload itself; ForcedReload does so before calling it.
void ShootingController::StartReload() {
  StartRoutine(Reload());
  Events::PlayerReload();
}

// While the flag is set, aiming and new releases are refused. The magazine is filled only after
// the delay, and the flag is cleared before the new count is announced, so listeners already see a
// weapon that is ready.
engine::Routine ShootingController::Reload() {
  _isReload = true;
  if (Aim* aim = _aim.Get()) aim->Hide();
  PlayReloadSound();
  co_await engine::WaitSeconds(_shootingSettings->timeReload);
  _isReload = false;
  _countShots = _shootingSettings->amountShots;
  Events::AmountBulletsHasChanged(_countShots, _countShots);
  const Player* player = ThePlayer();
  // The player may have started moving or died during the wait, so the sight returns only in the
  // aiming state.
  if (Aim* aim = _aim.Get(); aim && player && player->State == StatePlayerType::Aiming) aim->Show();
}

// Casts the given number of rays within a circle around the screen centre and resolves each hit.
// Rays start at the camera so that shots land where the player looks, while tracers and damage
// directions start at the muzzle. Without a camera nothing is cast.
void ShootingController::Raycast(int amount, float radiusRange) {
  if (amount <= 0) return;
  engine::Camera* camera = _cameraShooting.Get();
  if (!camera) return;
  auto& physics = scene().GetSystem<engine::PhysicsWorld>();
  const auto& screen = scene().GetSystem<engine::Screen>();
  const glm::vec2 centre(screen.width() / 2.0f, screen.height() / 2.0f);
  // The spread is authored in logical pixels, as wide on a dense screen as on any other.
  const float spread = radiusRange * screen.pixelsPerPoint();
  const glm::vec3 muzzle = _pointShot ? _pointShot->position() : transform().position();
  const WeaponType type = CurrentWeaponType();
  const bool isSingleBullet = type == WeaponType::Pistol || type == WeaponType::AssaultRifle;
  const float damage = _shootingSettings->damage;
  // Enemies already splashed in this call. Several pellets in one enemy give one splash and one
  // hit effect, but each of them still does damage.
  std::vector<const Zombie::Enemy*> enemiesHit;

  for (int i = 0; i < amount; ++i) {
    const glm::vec2 screenPoint = centre + spread * random().InsideUnitCircle();
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    const std::optional<engine::RaycastHit> found =
        physics.Raycast(ray, _shootingSettings->maxDistance, _layerMask);
    if (found) {
      _hit = *found;
    } else {
      // Nothing in range: the tracer flies to where the ray gives up.
      _hit = engine::RaycastHit{};
      _hit.point = ray.origin + ray.direction * _shootingSettings->maxDistance;
    }
    // The tracer is created before the miss is skipped, so a shot into the air is visible too.
    CreateBullet(_hit.point);
    if (!found) continue;

    engine::Ref<engine::GameObject> effect;
    if (Zombie::Limb* limb = FindOnHit<Zombie::Limb>(_hit)) {
      const Zombie::Enemy* owner = limb->Owner();
      if (std::find(enemiesHit.begin(), enemiesHit.end(), owner) == enemiesHit.end()) {
        enemiesHit.push_back(owner);
        if (Zombie::Gore* gore = Zombie::Gore::In(scene())) gore->Splash(_hit.point, ray.direction);
        if (!_psHitZombie.empty())
          effect = _psHitZombie[static_cast<size_t>(
              random().Range(0, static_cast<int>(_psHitZombie.size())))];
      }
      if (limb->IsAlive()) {
        const glm::vec3 direction = DirectionOrZero(muzzle, limb->Position());
        // A pistol or rifle casts one ray but applies the damage amountBuckshot times: with damage
        // 10 and an amount of 3, the limb takes three hits of 10. A shotgun pellet applies it
        // once, as its amount is already spread over the rays.
        const int repetitions = isSingleBullet ? _shootingSettings->amountBuckshot : 1;
        for (int r = 0; r < repetitions; ++r)
          limb->TakeDamage(damage, direction, nullptr, nullptr);
      }
    } else {
      effect = _psHitObject;
      engine::GameObject& hitObject =
          _hit.collider ? _hit.collider->gameObject() : _hit.transform->gameObject();
      // Props take the damage once per ray with every weapon, unlike limbs.
      if (ObjectGettingDamage* prop = FindOnHit<ObjectGettingDamage>(_hit))
        prop->TakeDamage(damage, DirectionOrZero(muzzle, prop->transform().position()));
      if (hitObject.layer() == _layerWall) {
        effect = _psHitWall;
        if (!_isProjectors) CreateDecal(_hit, _prefabDecalWall.Get());
      } else if (hitObject.layer() == _layerFloor) {
        // A floor hit clears the general object effect and leaves only the decal.
        effect = {};
        if (!_isProjectors) CreateDecal(_hit, _prefabDecalFloor.Get());
      }
    }
    // The hit point goes in by value, because the next pellet overwrites the shared hit before the
    // delayed effect appears.
    if (effect) StartRoutine(CreateHitEffect(kHitEffectDelaySeconds, _hit.point, effect));
  }
}

// Launches the visible tracer from the muzzle towards the target. Raycast deals the ray's damage
// itself and does not wait for the tracer to arrive. New tracers go under the level's runtime
// container when there is a level.
void ShootingController::CreateBullet(glm::vec3 target) {
  const BaseCore::GameSettings* settings = BaseCore::App::GameSettings();
  if (!settings || !settings->prefabBullet) return;
  const glm::vec3 muzzle = _pointShot ? _pointShot->position() : transform().position();
  engine::Transform* container = nullptr;
  if (Level* level = Controllers::Level.Get()) container = level->Runtime.Get();
  engine::GameObject& tracer =
      scene().Instantiate(*settings->prefabBullet, muzzle, glm::quat(1, 0, 0, 0), container);
  if (Weapon::Bullet* bullet = tracer.GetComponent<Weapon::Bullet>()) bullet->SetVector(target);
}

void ShootingController::CreateDecal(const engine::RaycastHit& hit,
                                     engine::GameObject* decalTemplate) {
  if (!decalTemplate) return;
  // Turns the decal's negative Z axis onto the surface normal.
  glm::quat rotation = engine::FromToRotation(glm::vec3(0, 0, -1), hit.normal);
  if (rotation.x == 1.0f) rotation = glm::quat(1, 0, 0, 0);
  engine::Transform* parent = hit.collider ? &hit.collider->transform() : hit.transform;
  engine::GameObject& decal =
      scene().Instantiate(*decalTemplate, hit.point + kDecalLift * hit.normal, rotation);
  // Attached to what was hit, so the mark follows an object that moves.
  if (parent) decal.transform().SetParent(parent, true);
}

// The parameters are taken by value since the routine outlives the call that started it. The
// template is checked after the wait because it may be gone by then.
engine::Routine ShootingController::CreateHitEffect(
    float delay, glm::vec3 position, engine::Ref<engine::GameObject> effectTemplate) {
  co_await engine::WaitRealSeconds(delay);
  if (!effectTemplate) co_return;
  engine::Transform* container = nullptr;
  if (Level* level = Controllers::Level.Get()) container = level->Runtime.Get();
  engine::GameObject& effect =
      scene().Instantiate(*effectTemplate, position, glm::quat(1, 0, 0, 0), container);
  // The negated direction turns the effect back towards the shooter.
  EngineHelpers::TransformExtensions::LookAtDirectionXZ(
      effect.transform(), -DirectionOrZero(transform().position(), position));
  scene().Destroy(effect, kHitEffectLifetimeSeconds);
}

}  // namespace Game

namespace Game {

// Exposes the authored fields and four parameterless actions by name. Running state such as the
// bullet count and the reload flag is left out.
void ShootingController::Reflect(::engine::TypeBuilder<ShootingController>& type) {
  type.Field("_cameraShooting", &ShootingController::_cameraShooting)
      .Field("_pointShot", &ShootingController::_pointShot)
      .Field("_psHitZombie", &ShootingController::_psHitZombie)
      .Field("_psHitObject", &ShootingController::_psHitObject)
      .Field("_psHitWall", &ShootingController::_psHitWall)
      .Field("_layerWall", &ShootingController::_layerWall)
      .Field("_layerFloor", &ShootingController::_layerFloor)
      .Field("_projectorWall", &ShootingController::_projectorWall)
      .Field("_projectorFloor", &ShootingController::_projectorFloor)
      .Field("_maxProjectors", &ShootingController::_maxProjectors)
      .Field("_prefabDecalWall", &ShootingController::_prefabDecalWall)
      .Field("_prefabDecalFloor", &ShootingController::_prefabDecalFloor)
      .Field("_isProjectors", &ShootingController::_isProjectors)
      .Field("_psExplosionFire", &ShootingController::_psExplosionFire)
      .Field("_asExplosionFire", &ShootingController::_asExplosionFire)
      .Field("_layerMask", &ShootingController::_layerMask)
      .Field("_clipsShot", &ShootingController::_clipsShot)
      .Field("_clipsReload", &ShootingController::_clipsReload)
      .Field("_clipEmpty", &ShootingController::_clipEmpty)
      .Field("_asWeapon", &ShootingController::_asWeapon)
      .Operation("ResetFirstShot", &ShootingController::ResetFirstShot)
      .Operation("ResetReload", &ShootingController::ResetReload)
      .Operation("ForcedReload", &ShootingController::ForcedReload)
      .Operation("Dead", &ShootingController::Dead);
}

}  // namespace Game
