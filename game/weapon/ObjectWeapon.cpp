/*
 * Keeps a held weapon's model matched to the kind of level and to its parameter levels. Awake
 * merges the part renderers and sets the first visibility, after which the GameTypeChanged event
 * turns the object on and off. UpdateModel maps a parameter to its part lists and shows one
 * variant in each; a damage change also moves the muzzle flash.
 */
#include "game/weapon/ObjectWeapon.h"

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_merge.h"
#include "game/Level.h"

namespace Game::Weapon {

using BaseCore::Events;

// The subscription lasts until OnDestroy, so a model hidden here still hears the change that shows
// it again. With no level loaded it starts hidden.
void ObjectWeapon::Awake() {
  Events::GameTypeChanged.Subscribe(this, &ObjectWeapon::GameTypeChanged);
  MergeModel();
  const Level* level = BaseCore::Controllers::Level.Get();
  gameObject().SetActive(level && level->GameType == BaseCore::GameType::Shooting);
}

// Inactive children are asked for too, so that variants switched in later belong to the merge.
void ObjectWeapon::MergeModel() {
  std::vector<engine::Renderer*> parts;
  for (engine::MeshRenderer* renderer :
       gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    parts.push_back(renderer);
  if (parts.empty()) return;
  gameObject().AddComponent<engine::SkinnedMeshMerge>().Merge(parts);
}

void ObjectWeapon::OnDestroy() {
  Events::GameTypeChanged.Unsubscribe(this, &ObjectWeapon::GameTypeChanged);
}

void ObjectWeapon::GameTypeChanged(BaseCore::GameType type) {
  gameObject().SetActive(type == BaseCore::GameType::Shooting);
}

// The level is used directly as an index: level 2 shows the third element of each list.
void ObjectWeapon::UpdateModel(BaseCore::ParamType paramType, int level) {
  switch (paramType) {
    case BaseCore::ParamType::DAMAGE:
      SwitchModel(level, _muzzle);
      PlaceMuzzleAtTip(level);
      return;
    case BaseCore::ParamType::ACCURACY:
      SwitchModel(level, _scope);
      return;
    case BaseCore::ParamType::RELOAD:
      SwitchModel(level, _butts);
      for (const Parts* parts :
           {&_revolverDetails, &_revolverDrums, &_revolverPeens, &_rifleShutter, &_rifleShop})
        if (!parts->empty()) SwitchModel(level, *parts);
      return;
    default:
      return;
  }
}

// An empty slot is passed over but still holds its position, so the later indexes keep matching
// their levels.
void ObjectWeapon::SwitchModel(int index, const Parts& parts) {
  for (size_t i = 0; i < parts.size(); ++i)
    if (engine::GameObject* part = parts[i].Get()) part->SetActive(static_cast<int>(i) == index);
}

// Without a flash, a valid index or a "Tip" child on the barrel, the flash stays where it was.
void ObjectWeapon::PlaceMuzzleAtTip(int index) {
  if (!ExplosionFireFX || index < 0 || index >= static_cast<int>(_muzzle.size())) return;
  const engine::GameObject* barrel = _muzzle[static_cast<size_t>(index)].Get();
  const engine::Transform* tip = barrel ? barrel->transform().Find("Tip") : nullptr;
  // Both hang under the gun, so the flash stays at the tip however the hands move it.
  if (tip) ExplosionFireFX->transform().SetPosition(tip->position());
}

// Destroys the whole game object, not just this component; WeaponController drops its reference
// right after calling this.
void ObjectWeapon::Delete() {
  scene().Destroy(gameObject());
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void ObjectWeapon::Reflect(::engine::TypeBuilder<ObjectWeapon>& type) {
  type.Field("AnimatorHands", &ObjectWeapon::AnimatorHands)
      .Field("AnimatorGun", &ObjectWeapon::AnimatorGun)
      .Field("ExplosionFireFX", &ObjectWeapon::ExplosionFireFX)
      .Field("ExplosionFireAS", &ObjectWeapon::ExplosionFireAS)
      .Field("_muzzle", &ObjectWeapon::_muzzle)
      .Field("_butts", &ObjectWeapon::_butts)
      .Field("_scope", &ObjectWeapon::_scope)
      .Field("_revolverDetails", &ObjectWeapon::_revolverDetails)
      .Field("_revolverDrums", &ObjectWeapon::_revolverDrums)
      .Field("_revolverPeens", &ObjectWeapon::_revolverPeens)
      .Field("_rifleShutter", &ObjectWeapon::_rifleShutter)
      .Field("_rifleShop", &ObjectWeapon::_rifleShop);
}

}  // namespace Game::Weapon
