#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"

namespace Game {

class CheckPoint;
class CheckPointEnemy;
struct LevelData;

// The root of a level created from its catalogue template: the path the player walks, the
// checkpoints along it in child order, and the node for objects created while it runs.
// Controllers::Level points at the current one.
class Level : public engine::Component {
  ENGINE_TYPE(Level);

  engine::Ref<engine::Transform> Runtime;
  BaseCore::GameType GameType = BaseCore::GameType::Shooting;
  bool IsBossLevel = false;
  BaseCore::WeaponType WeaponsLevel = BaseCore::WeaponType::No;
  bool IsPointMoney = false;

  // Prepares the level once after its creation and hands the player its path and checkpoints.
  void Initiation(bool isBonusLevel, const std::function<void()>& callback = {});
  void ClearRuntime();
  void TurnOn();
  void TurnOff();

  void HandlerCheckPointEnemyIsCleared(CheckPointEnemy& checkPoint);

  const std::string& NameLevel() const { return _nameLevel; }
  bool IsBonusLevel() const { return _isBonusLevel; }
  // The catalogue entry this level came from; catalogue entries live for the whole run.
  Game::LevelData* LevelData() const { return _levelData; }
  void SetLevelData(Game::LevelData* levelData) { _levelData = levelData; }

  engine::BezierSpline* Path() const { return _path.Get(); }
  const std::vector<engine::Ref<CheckPoint>>& CheckPointsAll() const { return _checkPointsAll; }
  const std::vector<engine::Ref<CheckPointEnemy>>& CheckPointsEnemies() const {
    return _checkPointsEnemies;
  }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Transform> _parentCheckPoints;
  engine::Ref<engine::BezierSpline> _path;
  std::vector<engine::Ref<CheckPoint>> _checkPointsAll;
  std::vector<engine::Ref<CheckPointEnemy>> _checkPointsEnemies;
  std::string _nameLevel;
  Game::LevelData* _levelData = nullptr;
  bool _isBonusLevel = false;
  bool _subscribed = false;
};
ENGINE_REGISTER(Level)

}  // namespace Game
