/*
 * Tracks the buying of one weapon parameter step by step and derives the price, the bonus and the
 * displayed progress from it. Queries about the current level go through Current(), which turns a
 * level outside the conditions into null, so they answer -1, 0 or false instead of indexing past
 * the vector. A purchase in UpgradeCondition raises `has`, then refreshes the completed level and
 * the progress; moving to the next level is a separate call, SwitchUpgradeLevel. CountSteps has to
 * run before IdentifyProgress when the needs change, because the progress is a share of that
 * total.
 */
#include "game/weapon/WeaponParam.h"

#include <algorithm>

#include "helpers/Utils.h"

namespace Game::Weapon {

namespace {

// The bonus of a count of completed levels the record has none for: no bonus at all.
const ShootingSettings kNoBonus{};

}  // namespace

// A default `_level` of 0 makes Level() -1, which must be caught here before the cast turns it
// into a huge index.
const WeaponParam::Conditions* WeaponParam::Current() const {
  const int level = Level();
  if (level < 0 || level >= static_cast<int>(levelCondition.size())) return nullptr;
  return &levelCondition[static_cast<size_t>(level)];
}

// Reuses the const overload's bounds check; casting const away is allowed because `this` is not
// const here.
WeaponParam::Conditions* WeaponParam::Current() {
  return const_cast<Conditions*>(static_cast<const WeaponParam*>(this)->Current());
}

// `has` doubles as the index of the next price: with prices 100, 200, 300 and has == 1 the answer
// is 200. A price list shorter than `need` also ends in -1.
int WeaponParam::GetUpgradePrice() const {
  const Conditions* current = Current();
  if (!current || current->has >= current->need) return -1;
  if (current->has < 0 || current->has >= static_cast<int>(current->price.size())) return -1;
  return current->price[static_cast<size_t>(current->has)];
}

int WeaponParam::GetUpgradeSteps() const {
  const Conditions* current = Current();
  return current ? current->need : 0;
}

int WeaponParam::GetCompleteSteps() const {
  const Conditions* current = Current();
  return current ? current->has : 0;
}

// Indexed by the completed levels, not by the level being bought. The reference may point into
// shootingParam, so don't hold it across a change of that vector.
const ShootingSettings& WeaponParam::GetShootingParam() const {
  if (_levelComplete < 0 || _levelComplete >= static_cast<int>(shootingParam.size()))
    return kNoBonus;
  return shootingParam[static_cast<size_t>(_levelComplete)];
}

bool WeaponParam::IsLevelCompleted() const {
  const Conditions* current = Current();
  return current && current->IsCompleted();
}

// With `_maxLevel` 4, levels 1 and 2 can move on once bought out, while level 3 is the last.
bool WeaponParam::IsItLevelCanBeUpgraded() const {
  return IsLevelCompleted() && Level() < _maxLevel - 1;
}

bool WeaponParam::IsItConditionCanBeUpgraded() const {
  const Conditions* current = Current();
  return current && current->has < current->need;
}

bool WeaponParam::UpgradeCondition() {
  Conditions* current = Current();
  if (!current || current->has >= current->need) return false;
  current->has = std::min(current->has + 1, current->need);
  // Both calls read `has`, so they come after the purchase; without them the bonus and the
  // displayed progress would stay at the previous step.
  IdentifyCurrentLevel();
  IdentifyProgress();
  return true;
}

void WeaponParam::IdentifyCurrentLevel() {
  _levelComplete = 0;
  // The condition tests `i` before lowering it, so the scan covers n-1 down to 1, skips entry 0
  // and ends at once on an empty vector. A level whose need is 0 counts as completed.
  for (size_t i = levelCondition.size(); i-- > 1;) {
    if (levelCondition[i].IsCompleted()) {
      _levelComplete = static_cast<int32_t>(i);
      return;
    }
  }
}

void WeaponParam::IdentifyProgress() {
  currentSteps = 0;
  for (size_t i = 1; i < levelCondition.size(); ++i)
    currentSteps += levelCondition[i].has;
  // Without any steps there is no range to take a share of, so the progress is plainly 0.
  if (amountUpgradeSteps == 0) {
    _progress = 0;
    return;
  }
  using EngineHelpers::Utils;
  const float share = Utils::Normalize(static_cast<float>(currentSteps), 0.0f,
                                       static_cast<float>(amountUpgradeSteps));
  _progress = Utils::RoundToInt(Utils::Denormalize(share, 0.0f, static_cast<float>(_maxProgress)));
}

void WeaponParam::Reset() {
  // Stored as Level() + 1, so 2 puts the parameter on level 1, the first that can be bought.
  _level = 2;
  amountUpgradeSteps = 0;
  currentSteps = 0;
  if (!levelCondition.empty()) {
    levelCondition[0].need = 0;
    levelCondition[0].has = 0;
  }
  for (size_t i = 1; i < levelCondition.size(); ++i)
    levelCondition[i].has = 0;
  CountSteps();
  IdentifyProgress();
}

void WeaponParam::CountSteps() {
  amountUpgradeSteps = 0;
  for (size_t i = 1; i < levelCondition.size(); ++i)
    amountUpgradeSteps += levelCondition[i].need;
  // Integer division drops the remainder: a maximum of 100 over 12 steps gives 8, and 12 times 8
  // is only 96. IdentifyProgress therefore scales the whole share instead of adding up this value.
  oneStepProgress = amountUpgradeSteps == 0 ? 0 : _maxProgress / amountUpgradeSteps;
}

std::optional<std::string> WeaponParam::Validate() const {
  if (levelCondition.empty()) return "levelCondition: no entries";
  if (Level() < 0 || Level() >= static_cast<int>(levelCondition.size()))
    return "_level: " + std::to_string(_level) + " lies outside the " +
           std::to_string(levelCondition.size()) + " levelCondition entries";
  if (_maxLevel < 1 || _maxLevel > static_cast<int>(levelCondition.size()))
    return "_maxLevel: " + std::to_string(_maxLevel) + " for " +
           std::to_string(levelCondition.size()) + " levelCondition entries";
  if (shootingParam.size() < levelCondition.size())
    return "shootingParam: " + std::to_string(shootingParam.size()) + " entries for " +
           std::to_string(levelCondition.size()) + " levels";
  for (size_t i = 0; i < levelCondition.size(); ++i) {
    const Conditions& condition = levelCondition[i];
    const std::string where = "levelCondition/" + std::to_string(i);
    if (condition.need < 0) return where + "/need: negative";
    if (condition.has < 0 || condition.has > condition.need)
      return where + "/has: " + std::to_string(condition.has) + " outside 0 .. need " +
             std::to_string(condition.need);
    // The check for a negative need above has to come first, since the cast would turn it into a
    // huge count.
    if (condition.price.size() < static_cast<size_t>(condition.need))
      return where + "/price: " + std::to_string(condition.price.size()) + " prices for " +
             std::to_string(condition.need) + " steps";
  }
  return std::nullopt;
}

}  // namespace Game::Weapon

namespace Game::Weapon {

void WeaponParam::Conditions::Reflect(::engine::TypeBuilder<WeaponParam::Conditions>& type) {
  type.Field("need", &Conditions::need)
      .Field("has", &Conditions::has)
      .Field("price", &Conditions::price);
}

}  // namespace Game::Weapon

namespace Game::Weapon {

// `_levelComplete` is not registered, so a record filled from its fields needs
// IdentifyCurrentLevel before GetShootingParam matches its steps.
void WeaponParam::Reflect(::engine::TypeBuilder<WeaponParam>& type) {
  type.Field("_name", &WeaponParam::_name)
      .Field("type", &WeaponParam::type)
      .Field("_level", &WeaponParam::_level)
      .Field("_maxLevel", &WeaponParam::_maxLevel)
      .Field("_progress", &WeaponParam::_progress)
      .Field("_maxProgress", &WeaponParam::_maxProgress)
      .Field("_basicProgress", &WeaponParam::_basicProgress)
      .Field("amountUpgradeSteps", &WeaponParam::amountUpgradeSteps)
      .Field("currentSteps", &WeaponParam::currentSteps)
      .Field("oneStepProgress", &WeaponParam::oneStepProgress)
      .Field("levelCondition", &WeaponParam::levelCondition)
      .Field("shootingParam", &WeaponParam::shootingParam);
}

}  // namespace Game::Weapon
