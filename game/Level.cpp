/*
 * Builds a level's run-time state from its node tree and then chains its enemy groups. Initiation
 * announces the game type, collects the checkpoints under _parentCheckPoints, puts the enemy
 * groups after the first to sleep and passes path and checkpoints to the player. From then on a
 * CheckPointEnemyIsCleared event wakes the group that follows the cleared one, until OnDestroy
 * drops the subscription.
 */
#include "game/Level.h"

#include <algorithm>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/CheckPoint.h"
#include "game/CheckPointEnemy.h"
#include "game/Player.h"

// Every component a level template may name, so that linking levels registers them all.
#include "game/AnimationController.h"
#include "game/CheckPointDefault.h"
#include "game/CheckPointDestructibleDoor.h"
#include "game/CheckPointFinish.h"
#include "game/CheckPointStart.h"
#include "game/CheckPointWeapons.h"
#include "game/DestructibleDoor.h"
#include "game/GoalFollowing.h"
#include "game/MeleeCombatController.h"
#include "game/PointMoney.h"
#include "game/PointView.h"
#include "game/ShootingController.h"
#include "game/zombie/Enemy.h"

namespace Game {

namespace {

constexpr std::string_view kCloneSuffix = "(Clone)";

std::string DisplayName(std::string name) {
  // The search starts over after each cut, so repeated suffixes go too: "Old_Yard(Clone)(Clone)"
  // ends up as "Old Yard".
  for (size_t at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
    name.erase(at, kCloneSuffix.size());
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

}  // namespace

void Level::Initiation(bool isBonusLevel, const std::function<void()>& callback) {
  _isBonusLevel = isBonusLevel;
  _nameLevel = DisplayName(gameObject().name());
  BaseCore::Events::GameTypeChanged(GameType);
  BaseCore::Events::CheckPointEnemyIsCleared.Subscribe(this,
                                                       &Level::HandlerCheckPointEnemyIsCleared);
  _subscribed = true;

  _checkPointsAll.clear();
  _checkPointsEnemies.clear();
  // Only direct children count, and their order becomes the order of both lists. Children without
  // a CheckPoint are passed over.
  for (engine::Transform* child : _parentCheckPoints->children()) {
    CheckPoint* checkPoint = child->gameObject().GetComponent<CheckPoint>();
    if (!checkPoint) continue;
    _checkPointsAll.emplace_back(checkPoint);
    // The cast is unchecked: a checkpoint that reports Enemies has to be a CheckPointEnemy.
    if (checkPoint->Type() == BaseCore::CheckPointType::Enemies)
      _checkPointsEnemies.emplace_back(static_cast<CheckPointEnemy*>(checkPoint));
  }
  // Only the first group is awake; each cleared group wakes the next.
  for (size_t i = 1; i < _checkPointsEnemies.size(); ++i)
    if (_checkPointsEnemies[i]) _checkPointsEnemies[i]->ToSleepAllEnemies();

  // Comes after the lists are filled and the later groups are asleep, so the player starts with
  // the complete set.
  BaseCore::Controllers::Player->Initiation(_path, _checkPointsAll);
  if (callback) callback();
}

void Level::HandlerCheckPointEnemyIsCleared(CheckPointEnemy& checkPoint) {
  // Writing k + 1 < size keeps the unsigned arithmetic right for an empty list and leaves out the
  // last group, which has no successor to wake. With three groups, clearing index 1 wakes index 2
  // and clearing index 2 wakes nothing.
  for (size_t k = 0; k + 1 < _checkPointsEnemies.size(); ++k) {
    if (_checkPointsEnemies[k].Get() != &checkPoint) continue;
    if (CheckPointEnemy* next = _checkPointsEnemies[k + 1].Get()) next->AwakenAllEnemies();
    return;
  }
}

void Level::ClearRuntime() {
  // A copy of the child list, so that destroying children cannot disturb the loop.
  const std::vector<engine::Transform*> children = Runtime->children();
  for (engine::Transform* child : children)
    scene().Destroy(child->gameObject());
}

void Level::TurnOn() {
  gameObject().SetActive(true);
}

void Level::TurnOff() {
  gameObject().SetActive(false);
}

void Level::OnDestroy() {
  // A level destroyed before Initiation never subscribed and has nothing to undo.
  if (!_subscribed) return;
  BaseCore::Events::CheckPointEnemyIsCleared.Unsubscribe(this,
                                                         &Level::HandlerCheckPointEnemyIsCleared);
}

}  // namespace Game

namespace Game {

void Level::Reflect(::engine::TypeBuilder<Level>& type) {
  type.Field("Runtime", &Level::Runtime)
      .Field("_parentCheckPoints", &Level::_parentCheckPoints)
      .Field("_path", &Level::_path)
      .Field("GameType", &Level::GameType)
      .Field("IsBossLevel", &Level::IsBossLevel)
      .Field("WeaponsLevel", &Level::WeaponsLevel)
      .Field("IsPointMoney", &Level::IsPointMoney)
      .Operation("TurnOn", &Level::TurnOn)
      .Operation("TurnOff", &Level::TurnOff)
      .Operation("ClearRuntime", &Level::ClearRuntime);
}

}  // namespace Game
