#pragma once

#include <vector>

#include "game/CheckPoint.h"
#include "game/zombie/Enemy.h"

namespace Game {

// A stand of the level: the player stops here while any of its enemies lives. Every group
// operation skips enemies whose object is gone.
class CheckPointEnemy : public CheckPoint {
  ENGINE_TYPE(CheckPointEnemy);

  BaseCore::CheckPointType Type() const override { return BaseCore::CheckPointType::Enemies; }
  // Sets every enemy on the player.
  void Achieved(Player& player) override;

  const std::vector<engine::Ref<Zombie::Enemy>>& ListEnemies() const { return _enemies; }

  bool AreThereLivingEnemies() const;
  void KillAllEnemies();
  void HideAllEnemies();
  void ToSleepAllEnemies();
  void AwakenAllEnemies();

 protected:
  void Awake() override;

 private:
  void CheckStandSize(engine::LoadContext& context) const;

  std::vector<engine::Ref<Zombie::Enemy>> _presetEnemies;
  std::vector<engine::Ref<Zombie::Enemy>> _enemies;
};
ENGINE_REGISTER(CheckPointEnemy)

}  // namespace Game
