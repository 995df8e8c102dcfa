#pragma once

#include "engine/core/game_object.h"
#include "game/CheckPoint.h"

namespace Game::Zombie {
class Enemy;
}

namespace Game {

// A checkpoint that offers a new weapon; its models pop up when the last enemy before it dies.
class CheckPointWeapons : public CheckPoint {
  ENGINE_TYPE(CheckPointWeapons);

  BaseCore::CheckPointType Type() const override { return BaseCore::CheckPointType::Weapons; }
  void Achieved(Player& player) override;

  BaseCore::WeaponType TypeWeapon() const { return _typeWeapon; }
  bool IsDeactivate() const { return _isDeactivate; }

  void ShowWeapons(Zombie::Enemy* targetEmemy);
  void HideWeapons();

 protected:
  // A weapon the player already has is not offered again: the checkpoint removes itself.
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  BaseCore::WeaponType _typeWeapon = BaseCore::WeaponType::Shotgun;
  engine::Ref<engine::GameObject> _modelsWeapons;
  bool _isDeactivate = false;
};
ENGINE_REGISTER(CheckPointWeapons)

}  // namespace Game
