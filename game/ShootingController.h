#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/Enums.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_query.h"
#include "engine/render/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/routine/routine.h"
#include "game/Aim.h"
#include "game/weapon/ShootingSettings.h"

namespace BaseCore {
struct PointerData;
}
namespace Game::Weapon {
class WeaponPresets;
}

namespace Game {

// Aiming and firing of the current firearm. A touch (or a drag) while the player stands aiming at
// a checkpoint starts the aim; lifting the finger fires. Every shot casts rays from the screen
// centre, scattered inside a circle, through the shooting camera; rays hitting a zombie's limb
// damage the limb, rays hitting a prop damage the prop, walls and floors get impacts and decals.
// It counts the magazine, reloads by itself when it runs dry and reports the ammunition on the
// bus. Active only in shooting levels; melee levels have the blade.
class ShootingController : public engine::Component {
  ENGINE_TYPE(ShootingController);

  // The weapon controller calls it whenever a weapon model is created: the model's muzzle flash,
  // shot sound and muzzle point (where tracers leave) become the shots' own (a null keeps the
  // authored one), and the current weapon's settings fill the magazine.
  void Initiation(engine::ParticleSystem* psExplosionFire, engine::AudioSource* asExplosionFire,
                  engine::Transform* muzzlePoint = nullptr);
  // Takes the record itself (later upgrades apply at once) and fills the magazine silently.
  void ApplyShootingSettings(Weapon::ShootingSettings& shootingSettings);
  // The player reached a checkpoint: the next shot is a first shot again.
  void ResetFirstShot() { _firstShot = false; }
  // An empty magazine with no reload running; without a weapon there is nothing to reload.
  bool NeedReload() const { return _shootingSettings && _countShots <= 0 && !_isReload; }
  // Fills a partly used magazine at once (a level starts).
  void ResetReload();
  // Starts the reload of a partly used magazine (a checkpoint was cleared with it empty).
  void ForcedReload();
  // The player died.
  void Dead();

  bool IsReload() const { return _isReload; }
  // The level is a shooting level.
  bool IsActive() const;
  int CountShots() const { return _countShots; }
  bool IsBeganAim() const { return _isBeganAim; }
  bool IsFirstShot() const { return _firstShot; }
  const Weapon::ShootingSettings* Settings() const { return _shootingSettings; }
  // Every ray mask bit but layers 8 and 11; kept for authored data that reads it.
  int32_t layerMask = -2305;

  // The touch handlers, public for the bus and for tests.
  void DownTouchPanel(glm::vec2 position);
  void DragTouchPanel(const BaseCore::PointerData& data);
  void UpTouchPanel(glm::vec2 position);
  void OnChangedShootingSettings(Weapon::ShootingSettings& shootingSettings) {
    ApplyShootingSettings(shootingSettings);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool PassesCommonGate() const;
  bool CanBeginAim() const;
  bool IsCooledDown() const;
  void BeginAim();

  void ShootPistol();
  void ShootShotgun();
  engine::Routine ShootAssaultRifle();
  void ShootOnce(float radiusRange);
  void PlayEffects();
  void FinishShot();
  void Raycast(int amount, float radiusRange);
  engine::Routine CheckCountOfShots();
  engine::Routine Reload();
  void StartReload();
  void PlayReloadSound();
  void PlayEmptyClick();
  void HandlerChangingWeapons(Weapon::WeaponPresets& weapon);
  BaseCore::WeaponType CurrentWeaponType() const;
  void CreateBullet(glm::vec3 target);
  void CreateDecal(const engine::RaycastHit& hit, engine::GameObject* decalTemplate);
  engine::Routine CreateHitEffect(float delay, glm::vec3 position,
                                  engine::Ref<engine::GameObject> effectTemplate);
  float Now() const;

  engine::Ref<engine::Camera> _cameraShooting;
  engine::Ref<engine::Transform> _pointShot;
  std::vector<engine::Ref<engine::GameObject>> _psHitZombie;
  engine::Ref<engine::GameObject> _psHitObject;
  engine::Ref<engine::GameObject> _psHitWall;
  int32_t _layerWall = 15;
  int32_t _layerFloor = 14;
  engine::Ref<engine::GameObject> _projectorWall;
  engine::Ref<engine::GameObject> _projectorFloor;
  int32_t _maxProjectors = 50;
  engine::Ref<engine::GameObject> _prefabDecalWall;
  engine::Ref<engine::GameObject> _prefabDecalFloor;
  bool _isProjectors = false;
  engine::Ref<engine::ParticleSystem> _psExplosionFire;
  engine::Ref<engine::AudioSource> _asExplosionFire;
  std::vector<engine::Ref<engine::GameObject>> _projectorsArray;
  int32_t _countProjectors = 0;
  engine::Ref<Aim> _aim;
  Weapon::ShootingSettings* _shootingSettings = nullptr;
  uint32_t _layerMask = engine::kDefaultRaycastLayers;
  bool _isReload = false;
  bool _firstShot = false;
  int32_t _countShots = 0;
  engine::RaycastHit _hit;
  bool _isBeganAim = false;
  float _timeShot = -1.0e6f;
  // Until a weapon model hands over its own shot sound, the authored source plays the clip of
  // the current weapon type from `_clipsShot` (indexed by WeaponType). Reloads and the click of
  // an empty magazine play on `_asWeapon`.
  std::vector<engine::AudioClipRef> _clipsShot;
  std::vector<engine::AudioClipRef> _clipsReload;
  engine::AudioClipRef _clipEmpty;
  engine::Ref<engine::AudioSource> _asWeapon;
  bool _hasWeaponSound = false;
  bool _isInitiated = false;
  bool _subscribed = false;
};
ENGINE_REGISTER(ShootingController)

}  // namespace Game
