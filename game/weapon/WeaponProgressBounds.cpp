/*
 * Corrects a weapon's loaded progress in memory and logs a warning for each value it changes. The
 * unlock progress is clamped on its own; the rest follows from the parameters' bought steps. Those
 * are first held within their needs, then the levels completed by all the readable parameters are
 * counted, and that count decides each parameter's level and the weapon's level. The order
 * matters, because each stage relies on the values the one before has put right.
 */
#include "game/weapon/WeaponProgressBounds.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/DataController.h"
#include "engine/core/log.h"
#include "game/weapon/WeaponPresets.h"
#include "game/weapon/WeaponSaveFiles.h"

namespace Game::Weapon {

namespace {

// Logs only; the caller assigns the corrected value itself, after this call, so that the old one
// can still be printed.
void Correct(const std::string& key, std::string_view field, long long was, int now,
             std::string_view why) {
  engine::LogWarning("save file " + BaseCore::DataController::GetPathToFile(key) + ": /" +
                     std::string(field) + " " + std::to_string(was) + " " + std::string(why) +
                     "; loaded as " + std::to_string(now));
}

// A level past the conditions counts as not done, which also ends the count in
// LevelsCompletedByAll for a parameter with fewer levels.
bool LevelDone(const WeaponParam& param, int level) {
  const auto index = static_cast<size_t>(level);
  return index < param.levelCondition.size() && param.levelCondition[index].IsCompleted();
}

// Every step within the need of its level.
void KeepStepsWithinNeeds(WeaponParam& param, const std::string& key) {
  for (size_t i = 0; i < param.levelCondition.size(); ++i) {
    WeaponParam::Conditions& condition = param.levelCondition[i];
    // Entry 0 stands for no level and may hold no steps. Raising a negative need to 0 keeps the
    // clamp's upper bound from falling below its lower one, which std::clamp does not allow.
    const int most = i == 0 ? 0 : std::max(condition.need, 0);
    const int kept = std::clamp(condition.has, 0, most);
    if (kept == condition.has) continue;
    Correct(key, "levelCondition/" + std::to_string(i) + "/has", condition.has, kept,
            "lies outside the level's 0 .. " + std::to_string(most) + " steps");
    condition.has = kept;
  }
}

// The parameters move from level to level together, each once all three completed the one
// before: the levels completed by all of those read, counted from the first.
int LevelsCompletedByAll(const WeaponPresets& weapon, int lastLevel,
                         const std::vector<bool>& read) {
  // Counting stops at the first gap: if two parameters completed levels 1 and 2 but the third only
  // level 1, the result is 1. A later completed level beyond a gap does not count. Parameters that
  // weren't read have no say.
  int completed = 0;
  while (completed < lastLevel) {
    for (size_t i = 0; i < weapon.weaponParams.size(); ++i)
      if (read[i] && !LevelDone(weapon.weaponParams[i], completed + 1)) return completed;
    ++completed;
  }
  return completed;
}

// A parameter whose file was lost had the levels its fellows completed.
void CompleteLevels(WeaponParam& param, int completed, const std::string& key) {
  for (int i = 1; i <= completed && i < static_cast<int>(param.levelCondition.size()); ++i) {
    WeaponParam::Conditions& condition = param.levelCondition[static_cast<size_t>(i)];
    if (condition.IsCompleted()) continue;
    Correct(key, "levelCondition/" + std::to_string(i) + "/has", condition.has, condition.need,
            "could not be read while the weapon's other parameters completed the level");
    condition.has = condition.need;
  }
}

// The parameter on `level`, with nothing bought past it: steps there were never for sale.
void PlaceOnLevel(WeaponParam& param, int level, const std::string& key) {
  if (param.Level() != level) {
    // Both numbers are printed in the stored form, Level() + 1, so they match what the file shows
    // under `_level`.
    Correct(key, "_level", param.Level() + 1LL, level + 1,
            "does not follow the levels the weapon's parameters completed");
    param.SetLevel(level);
  }
  for (size_t i = static_cast<size_t>(level) + 1; i < param.levelCondition.size(); ++i) {
    int& has = param.levelCondition[i].has;
    if (has == 0) continue;
    Correct(key, "levelCondition/" + std::to_string(i) + "/has", has, 0,
            "are steps of a level not reached yet");
    has = 0;
  }
}

}  // namespace

void KeepProgressInBounds(WeaponPresets& weapon, const WeaponSaveFiles& files,
                          const std::vector<bool>& read) {
  // The upper bound is the larger of the window's length and its last level number: 0 to 5 gives
  // max(6, 5) = 6, and 3 to 5 gives max(3, 5) = 5.
  const int window = std::max(weapon.intervalProgress.y - weapon.intervalProgress.x + 1,
                              weapon.intervalProgress.y);
  const int openProgress = std::clamp(weapon.openProgress, 0, std::max(window, 0));
  if (openProgress != weapon.openProgress) {
    const std::string key = files.WeaponKey("OpenProgress");
    Correct(
        key, key, weapon.openProgress, openProgress,
        "lies outside the unlock window's 0 .. " + std::to_string(std::max(window, 0)) + " levels");
    weapon.openProgress = openProgress;
  }

  // `read` is indexed in step with weaponParams, so a different size can't be used. The unlock
  // progress above has been corrected by then.
  if (weapon.weaponParams.empty() || read.size() != weapon.weaponParams.size()) return;
  // With no parameter read, nothing would stop the count in LevelsCompletedByAll and the weapon
  // would come out fully upgraded.
  if (std::none_of(read.begin(), read.end(), [](bool was) { return was; })) return;
  int lastLevel = INT_MAX;
  for (WeaponParam& param : weapon.weaponParams) {
    KeepStepsWithinNeeds(param, files.ParamKey(param.type));
    const int size = static_cast<int>(param.levelCondition.size());
    // The parameters advance together, so the one with the fewest levels sets the limit for them
    // all.
    lastLevel = std::min(lastLevel, std::min(param.LastLevel(), size - 1));
  }
  // Keeps `current` at 1 or more, since level 0 has nothing to buy.
  lastLevel = std::max(lastLevel, 1);

  const int completed = LevelsCompletedByAll(weapon, lastLevel, read);
  // The level after the completed ones, held at the last: with a last level of 3, one completed
  // level gives 2 and three give 3.
  const int current = std::min(completed + 1, lastLevel);
  for (size_t i = 0; i < weapon.weaponParams.size(); ++i) {
    WeaponParam& param = weapon.weaponParams[i];
    const std::string key = files.ParamKey(param.type);
    // Lost steps are filled in before placing, so the parameter doesn't stand on a level above
    // ones it never completed.
    if (!read[i]) CompleteLevels(param, completed, key);
    PlaceOnLevel(param, current, key);
  }

  // The parameters decide and the stored weapon level yields: a stored 2 with one level completed
  // by all becomes 1.
  if (weapon.currentLevel != completed) {
    const std::string key = files.WeaponKey("CurrentLevel");
    Correct(key, key, weapon.currentLevel, completed,
            "is not the " + std::to_string(completed) +
                " levels all of the weapon's parameters completed");
    weapon.currentLevel = completed;
  }
}

}  // namespace Game::Weapon
