/*
 * Applies group calls to the enemies of one stand. The authored preset list is copied to a working
 * list in Awake, and the calls on the group go through that copy. Entering the trigger runs the
 * base checkpoint's reaction first and then sets the enemies on the player.
 */
#include "game/CheckPointEnemy.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/AuthoredLimits.h"

namespace Game {

void CheckPointEnemy::Awake() {
  CheckPoint::Awake();
  // Until this copy is made the working list is empty, and AreThereLivingEnemies would answer
  // false.
  _enemies = _presetEnemies;
}

void CheckPointEnemy::Achieved(Player& player) {
  CheckPoint::Achieved(player);
  for (const auto& enemy : _enemies)
    if (enemy) enemy->ActivateBehavior(player);
}

// Dead enemies and empty references count alike, so an empty stand also gives false.
bool CheckPointEnemy::AreThereLivingEnemies() const {
  for (const auto& enemy : _enemies)
    if (enemy && enemy->IsAlive()) return true;
  return false;
}

void CheckPointEnemy::KillAllEnemies() {
  for (const auto& enemy : _enemies)
    if (enemy && enemy->IsAlive()) enemy->Kill();
}

void CheckPointEnemy::HideAllEnemies() {
  for (const auto& enemy : _enemies)
    if (enemy) enemy->gameObject().SetActive(false);
}

void CheckPointEnemy::ToSleepAllEnemies() {
  for (const auto& enemy : _enemies)
    if (enemy) enemy->ToSleep();
}

void CheckPointEnemy::AwakenAllEnemies() {
  for (const auto& enemy : _enemies)
    if (enemy) enemy->Awaken();
}

// Counts the authored entries, empty references included: 100 pass and 101 fail.
void CheckPointEnemy::CheckStandSize(engine::LoadContext& context) const {
  if (_presetEnemies.size() <= kMaxZombiesPerStand) return;
  engine::LoadContext::Scope scope(context, "_presetEnemies");
  context.Fail(std::to_string(_presetEnemies.size()) + " zombies in one stand, more than the " +
               std::to_string(kMaxZombiesPerStand) + " a stand may hold");
}

}  // namespace Game

namespace Game {

void CheckPointEnemy::Reflect(::engine::TypeBuilder<CheckPointEnemy>& type) {
  type.Base<CheckPoint>()
      .Field("_presetEnemies", &CheckPointEnemy::_presetEnemies)
      .Check(&CheckPointEnemy::CheckStandSize);
}

}  // namespace Game
