/*
 * Drives the lab from three places: Awake publishes the shared objects, Start resets the dummy and
 * begins the timed attack, and Update turns presses into hits and watches for the dummy's death.
 * The first attack and each revival go through the same two steps, SendZombies and then
 * WakeTheWaiting.
 */
#include "game/zombie/ZombieLab.h"

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Settings.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input.h"
#include "game/Player.h"
#include "game/weapon/WeaponPresets.h"
#include "game/zombie/EnemiesSkinsData.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"

namespace Game::Zombie {

void ZombieLab::Reflect(engine::TypeBuilder<ZombieLab>& type) {
  type.Field("_settings", &ZombieLab::_settings)
      .Field("_skins", &ZombieLab::_skins)
      .Field("_shotgun", &ZombieLab::_shotgun)
      .Field("_dummy", &ZombieLab::_dummy)
      .Field("_camera", &ZombieLab::_camera)
      .Field("_runtime", &ZombieLab::_runtime)
      .Field("_zombies", &ZombieLab::_zombies)
      .Field("_startDelay", &ZombieLab::_startDelay)
      .Field("_wakeDelay", &ZombieLab::_wakeDelay)
      .Field("_reviveDelay", &ZombieLab::_reviveDelay);
}

void ZombieLab::Awake() {
  BaseCore::App::Init(_camera, _runtime, nullptr, {}, _settings, nullptr, nullptr, nullptr);
  BaseCore::Controllers::SkinEnemy = _skins;
  BaseCore::Controllers::Player = _dummy;
}

void ZombieLab::Start() {
  if (_dummy) _dummy->ResetState();
  StartRoutine(LetThemCome());
}

engine::Routine ZombieLab::LetThemCome() {
  co_await engine::WaitSeconds(_startDelay);
  SendZombies();
  // Counted from the sending, so with the default 0.5 and 1.5 the wake comes about 2 seconds after
  // Start.
  co_await engine::WaitSeconds(_wakeDelay);
  WakeTheWaiting();
}

void ZombieLab::WakeTheWaiting() {
  for (const auto& zombie : _zombies) {
    if (!zombie || !zombie->IsAlive()) continue;
    zombie->FirstShot();
    // The state is read after FirstShot, so a zombie which that call has already taken out of
    // Waiting is not started a second time.
    if (zombie->State() == StateEnemyType::Waiting) zombie->BeginMovement();
  }
}

void ZombieLab::SendZombies() {
  if (!_dummy) return;
  for (const auto& zombie : _zombies)
    if (zombie && zombie->IsAlive()) zombie->ActivateBehavior(*_dummy);
}

float ZombieLab::HitDamage() const {
  return _shotgun ? _shotgun->SettingsBase().damage : 0.0f;
}

bool ZombieLab::HitAt(glm::vec2 screenPoint) {
  if (!_camera) return false;
  const engine::Ray ray = _camera->ScreenPointToRay(screenPoint);
  // The mask limits the ray to the EnemyRagdoll layer, so colliders on other layers do not stop
  // it.
  const std::optional<engine::RaycastHit> hit = scene().GetSystem<engine::PhysicsWorld>().Raycast(
      ray, engine::kInfiniteDistance, engine::Layers::GetMask({"EnemyRagdoll"}));
  if (!hit || !hit->collider) return false;
  Limb* limb = hit->collider->gameObject().GetComponent<Limb>();
  if (!limb || !limb->IsAlive()) return false;
  // Null melee data makes this a shot, and the part is null because the ray finds a limb, not a
  // part.
  limb->TakeDamage(HitDamage(), ray.direction, nullptr, nullptr);
  return true;
}

void ZombieLab::Update() {
  const engine::Input& input = scene().GetSystem<engine::Input>();
  if (input.GetMouseButtonDown()) HitAt(input.mousePosition());
  // The dummy stays Dead through the whole revive delay, so without the flag every frame would
  // start another revival.
  if (_dummy && _dummy->State == BaseCore::StatePlayerType::Dead && !_isReviving)
    StartRoutine(ReviveDummy());
}

engine::Routine ZombieLab::ReviveDummy() {
  _isReviving = true;
  co_await engine::WaitSeconds(_reviveDelay);
  if (_dummy) _dummy->ResetState();
  ++_revivals;
  // Lowered only after ResetState, since Update would start a new revival if it saw the dummy Dead
  // with the flag down.
  _isReviving = false;
  SendZombies();
  WakeTheWaiting();
}

}  // namespace Game::Zombie
