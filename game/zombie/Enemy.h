#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace Game {
class Player;
}

namespace Game::Zombie {

// A zombie of an enemy checkpoint. What the level flow asks of it so far: whether it lives and
// can be tracked, where its hips are, and the calls that kill, wake, lull and set it on the
// player. Its behaviours, ragdoll and damage come with the enemies.
class Enemy : public engine::Component {
  ENGINE_TYPE(Enemy) { type.Field("Hips", &Enemy::Hips); }

  bool IsAlive() const { return _isAlive; }
  bool CanBeTracked() const { return _isAlive && !_isSleeping; }
  bool IsSleeping() const { return _isSleeping; }

  void Kill() { _isAlive = false; }
  void ToSleep() { _isSleeping = true; }
  void Awaken() { _isSleeping = false; }
  void ActivateBehavior(Player& /*player*/) {}
  void FirstShot() {}

  // The body node the player turns toward.
  engine::Ref<engine::Transform> Hips;

 private:
  bool _isAlive = true;
  bool _isSleeping = false;
};
ENGINE_REGISTER(Enemy)

}  // namespace Game::Zombie
