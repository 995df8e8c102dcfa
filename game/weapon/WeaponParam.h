#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/type_registry.h"
#include "game/weapon/ShootingSettings.h"

namespace Game::Weapon {

// One upgradable parameter of a weapon (damage, reload or accuracy). It is bought in steps, level
// by level; each completed level switches the parameter's bonus to the weapon's statistics. The
// weapon's save file stores the record whole, so a load brings back its prices and bonuses too.
class WeaponParam {
 public:
  // One level of the parameter: the steps that complete it, the steps bought and the price of
  // each step, price[k] being the price of the step bought when has == k.
  struct Conditions {
    ENGINE_TYPE(Conditions);

    int32_t need = 0;
    int32_t has = 0;
    std::vector<int32_t> price;

    bool IsCompleted() const { return has >= need; }
  };

  ENGINE_TYPE(WeaponParam);

  BaseCore::ParamType type = BaseCore::ParamType::DAMAGE;
  // Steps over all levels, counted at reset.
  int32_t amountUpgradeSteps = 0;
  // Steps bought over all levels.
  int32_t currentSteps = 0;
  // Displayed value of one step.
  int32_t oneStepProgress = 0;
  // Entry 0 stands for no level and stays empty; entries 1 .. n-1 are the levels.
  std::vector<Conditions> levelCondition;
  // The whole bonus for each number of completed levels, entry 0 being none.
  std::vector<ShootingSettings> shootingParam;

  // The level being bought.
  int Level() const { return _level - 1; }
  void SetLevel(int value) { _level = value + 1; }
  // Displayed progress of all bought steps, out of MaxProgress.
  int Progress() const { return _progress; }
  int MaxProgress() const { return _maxProgress; }
  int BasicProgress() const { return _basicProgress; }
  // Highest level whose steps are all bought; 0 when none is.
  int LevelComplete() const { return _levelComplete; }

  // Price of the next step of the current level; -1 when the level is bought out.
  int GetUpgradePrice() const;
  int GetUpgradeSteps() const;
  int GetCompleteSteps() const;
  // The bonus for the completed levels.
  const ShootingSettings& GetShootingParam() const;
  void SwitchUpgradeLevel() { _level += 1; }
  bool IsLevelCompleted() const;
  // The current level is bought out and a further level exists.
  bool IsItLevelCanBeUpgraded() const;
  bool IsItConditionCanBeUpgraded() const;
  // Buys one step of the current level; false when it is bought out.
  bool UpgradeCondition();
  // Levels need not complete in order: the highest completed one counts.
  void IdentifyCurrentLevel();
  void IdentifyProgress();
  // Back to the first level with nothing bought; recounts the steps.
  void Reset();
  // The steps over all levels and the displayed value of one, from the needs.
  void CountSteps();
  // The last level that can be bought.
  int LastLevel() const { return _maxLevel - 1; }

  // Why the record cannot be played with (a level outside its conditions, a bonus missing for
  // a level, fewer prices than steps, steps bought beyond the need), naming the field; nothing
  // when it is sound.
  std::optional<std::string> Validate() const;

 private:
  // The conditions of the current level; null when the level lies outside them.
  const Conditions* Current() const;
  Conditions* Current();

  // Editor label only.
  std::string _name;
  // Level() + 1.
  int32_t _level = 0;
  // Number of levelCondition entries, entry 0 included.
  int32_t _maxLevel = 4;
  int32_t _progress = 0;
  int32_t _maxProgress = 0;
  int32_t _basicProgress = 0;
  int32_t _levelComplete = 0;
};

}  // namespace Game::Weapon
