/*
 * Runs group operations over the enemies tied to one checkpoint. Awake fills the working list from
 * the preset one, and the other methods walk that list.
 */
#include "game/CheckPointEnemy.h"

#include "engine/core/game_object.h"

namespace Game {

void CheckPointEnemy::Awake() {
  CheckPoint::Awake();
  // A copy, so the preset list stays as it was authored.
  _enemies = _presetEnemies;
}

void CheckPointEnemy::Achieved(Player& player) {
  // The base call raises the checkpoint event before any enemy is activated.
  CheckPoint::Achieved(player);
  for (const auto& enemy : _enemies)
    if (enemy) enemy->ActivateBehavior(player);
}

// An empty list, or one whose enemies are all gone, gives false.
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

}  // namespace Game

namespace Game {

void CheckPointEnemy::Reflect(::engine::TypeBuilder<CheckPointEnemy>& type) {
  type.Base<CheckPoint>().Field("_presetEnemies", &CheckPointEnemy::_presetEnemies);
}

}  // namespace Game
