#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/audio_source.h"
#include "engine/render/particle_system.h"

namespace Game::Weapon {

// The model of a weapon in the player's hands: the hands' and the weapon's animators, the muzzle
// flash and the shot sound, and per upgradable parameter the interchangeable parts, of which the
// variant of the parameter's completed level is the one shown. It is only seen in shooting
// levels.
class ObjectWeapon : public engine::Component {
  ENGINE_TYPE(ObjectWeapon);
  using Parts = std::vector<engine::Ref<engine::GameObject>>;

  engine::Ref<engine::Animator> AnimatorHands;
  engine::Ref<engine::Animator> AnimatorGun;
  engine::Ref<engine::ParticleSystem> ExplosionFireFX;
  engine::Ref<engine::AudioSource> ExplosionFireAS;

  // Damage switches the muzzle, accuracy the scope, reload the butt and every further reload
  // part the weapon has; other parameters change nothing.
  void UpdateModel(BaseCore::ParamType paramType, int level);
  // Exactly the element at `index` is shown; an index outside the array hides them all.
  static void SwitchModel(int index, const Parts& parts);
  void Delete();

  const Parts& Muzzle() const { return _muzzle; }
  const Parts& Butts() const { return _butts; }
  const Parts& Scope() const { return _scope; }
  const Parts& RevolverDrums() const { return _revolverDrums; }
  const Parts& RifleShutter() const { return _rifleShutter; }
  const Parts& RifleShop() const { return _rifleShop; }

 protected:
  // At creation, so a model made in a melee level is never seen.
  void Awake() override;
  void OnDestroy() override;

 private:
  void GameTypeChanged(BaseCore::GameType type);
  // The hands and the gun draw as a few merged meshes, each part following its own transform
  // as the animators move it; the variants not shown stay out until they are switched in.
  void MergeModel();
  // The flash, the shot sound and the tracers leave from the tip of the barrel shown.
  void PlaceMuzzleAtTip(int index);

  Parts _muzzle;
  Parts _butts;
  Parts _scope;
  Parts _revolverDetails;
  Parts _revolverDrums;
  Parts _revolverPeens;
  Parts _rifleShutter;
  Parts _rifleShop;
};
ENGINE_REGISTER(ObjectWeapon)

}  // namespace Game::Weapon
