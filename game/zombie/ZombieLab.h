#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"

namespace BaseCore {
class Settings;
}

namespace Game {
class Player;
}
namespace Game::Weapon {
class WeaponPresets;
}

namespace Game::Zombie {

class Enemy;
class EnemiesSkinsData;

// The zombie lab: a scene where every zombie kind comes for a target dummy, and a press of the
// pointer on a zombie's limb deals it one shotgun hit, so its body can be tried out before any
// weapon exists. It stands in for the game's start-up: the settings, the skins and the dummy as
// the player are made known here. The dummy gets up again a while after it is killed, and the
// zombies still standing come for it once more.
class ZombieLab : public engine::Component {
  ENGINE_TYPE(ZombieLab);

  // The damage of one click: the shotgun's base damage of a hit.
  float HitDamage() const;
  // Deals one shotgun hit to the limb under the screen point; false when no limb is there.
  bool HitAt(glm::vec2 screenPoint);
  const std::vector<engine::Ref<Enemy>>& Zombies() const { return _zombies; }
  int DummyRevivals() const { return _revivals; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine LetThemCome();
  engine::Routine ReviveDummy();
  void SendZombies();
  // The zombies that wait for a shot or a hit set off without one.
  void WakeTheWaiting();

  engine::Ref<BaseCore::Settings> _settings;
  engine::Ref<EnemiesSkinsData> _skins;
  engine::Ref<Weapon::WeaponPresets> _shotgun;
  engine::Ref<Player> _dummy;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _runtime;
  std::vector<engine::Ref<Enemy>> _zombies;
  float _startDelay = 0.5f;
  // After this the zombies that wait for a shot or a hit come anyway.
  float _wakeDelay = 1.5f;
  float _reviveDelay = 3.0f;
  bool _isReviving = false;
  int _revivals = 0;
};
ENGINE_REGISTER(ZombieLab)

}  // namespace Game::Zombie
