/*
 * Holds one weapon's upgrade state and derives its effective statistics from it. Steps bought
 * through AddParam and levels switched through TryUpgradeLevel change the entries of weaponParams;
 * UpdateParams then recomputes each entry and rebuilds settings from _settingsBase plus the
 * bonuses. Code that changes the parameters by another route has to call UpdateParams afterwards,
 * or settings stays stale. Save, Load and ResetSave hand the weapon to a short-lived
 * WeaponSaveFiles, and nothing else here touches the disk.
 */
#include "game/weapon/WeaponPresets.h"

#include <algorithm>
#include <string>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "core/analytics/Analytics.h"
#include "game/GameController.h"
#include "game/weapon/WeaponSaveFiles.h"
#include "helpers/Utils.h"

namespace Game::Weapon {

namespace {

using BaseCore::ParamType;

int CurrentLevelNumber() {
  return BaseCore::Controllers::Game ? BaseCore::Controllers::Game->CurrentLevelNumber() : 0;
}

// Gives 0 when there is no player state, so the analytics call in AddParam needs no check of its
// own.
int RoundedCoins() {
  const BaseCore::PlayerState* state = BaseCore::App::PlayerState();
  return state ? EngineHelpers::Utils::RoundToInt(state->AmountCoins()) : 0;
}

}  // namespace

// The list must be in ParamType order, because the enum value is used directly as the index. A
// negative value turns into a huge size_t and fails the same bounds test as one past the end.
WeaponParam* WeaponPresets::Param(ParamType type) {
  const auto index = static_cast<size_t>(type);
  return index < weaponParams.size() ? &weaponParams[index] : nullptr;
}

const WeaponParam* WeaponPresets::Param(ParamType type) const {
  const auto index = static_cast<size_t>(type);
  return index < weaponParams.size() ? &weaponParams[index] : nullptr;
}

float WeaponPresets::GetOpenProggress() const {
  // Both ends of the window count, so {0, 5} spans 5 - 0 + 1 = 6 levels. A reversed window such as
  // {5, 4} gives 0 and is answered before it can become an empty range for Normalize.
  const int span = intervalProgress.y - intervalProgress.x + 1;
  if (span <= 0) return 0.0f;
  const float share = EngineHelpers::Utils::Normalize(static_cast<float>(openProgress), 0.0f,
                                                      static_cast<float>(span));
  return std::clamp(share, 0.0f, 1.0f);
}

float WeaponPresets::GetPreviousOpenProggress() const {
  // Guards the division below; the result is also floored at 0, so the bar never starts from a
  // negative share.
  if (intervalProgress.y == 0) return 0.0f;
  const float previous = GetOpenProggress() - 1.0f / static_cast<float>(intervalProgress.y);
  return std::max(previous, 0.0f);
}

bool WeaponPresets::UpLevel() {
  // Kept because the announcement depends on the level the gain started from, not on the raised
  // one.
  const int before = currentLevel;
  bool raised = false;
  if (currentLevel <= maxLevel) {
    ++currentLevel;
    raised = true;
  }
  if (before < maxLevel - 1) BaseCore::Events::WeaponMaxLevel();
  return raised;
}

bool WeaponPresets::IsItParamCanBeUpgraded(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param && param->IsItConditionCanBeUpgraded();
}

// Returns false, with nothing changed or reported, for an unknown type or when no step is left to
// buy.
bool WeaponPresets::AddParam(ParamType typeParam) {
  WeaponParam* param = Param(typeParam);
  if (!param || !param->IsItConditionCanBeUpgraded()) return false;
  param->UpgradeCondition();
  // Has to run before the report, so that the parameter's level and the weapon's settings already
  // include the new step. It changes the entries in place and never resizes the list, so param
  // stays valid.
  UpdateParams();
  BaseCore::Analytics::WeaponsParamUpgraded(type, currentLevel, typeParam, param->Level(),
                                            CurrentLevelNumber(), RoundedCoins());
  // Asked again after the purchase: the event goes out only when this step was the last one that
  // could be bought for now.
  if (!param->IsItConditionCanBeUpgraded())
    BaseCore::Events::UpgradeWeaponParam(typeParam, param->LevelComplete());
  return true;
}

// One unfinished parameter is enough for false; an empty list gives true.
bool WeaponPresets::IsItPossibleToUpgradeWeapons() const {
  for (const WeaponParam& param : weaponParams)
    if (!param.IsLevelCompleted()) return false;
  return true;
}

bool WeaponPresets::TryUpgradeLevel() {
  // Checks every parameter before switching any, so a refusal leaves all of them on their old
  // level. If two could move and the third could not, none moves. The method itself neither raises
  // currentLevel nor calls UpdateParams.
  for (const WeaponParam& param : weaponParams)
    if (!param.IsItLevelCanBeUpgraded()) return false;
  for (WeaponParam& param : weaponParams)
    param.SwitchUpgradeLevel();
  return true;
}

int WeaponPresets::GetUpgradePrice(ParamType type) const {
  const WeaponParam* param = Param(type);
  // An unknown type gives -1, which cannot be mistaken for a price of 0; the step and progress
  // getters below give 0 instead.
  return param ? param->GetUpgradePrice() : -1;
}

int WeaponPresets::GetUpgradeSteps(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->GetUpgradeSteps() : 0;
}

int WeaponPresets::GetCompleteSteps(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->GetCompleteSteps() : 0;
}

int WeaponPresets::GetProgress(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->Progress() : 0;
}

int WeaponPresets::GetMaxProgress(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->MaxProgress() : 0;
}

int WeaponPresets::GetBasicProgress(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->BasicProgress() : 0;
}

int WeaponPresets::GetOneStepProgress(ParamType type) const {
  const WeaponParam* param = Param(type);
  return param ? param->oneStepProgress : 0;
}

int WeaponPresets::GetNeedStepsUpgradeWeapon() const {
  int steps = 0;
  for (const WeaponParam& param : weaponParams)
    steps += param.GetUpgradeSteps();
  return steps;
}

int WeaponPresets::GetHasStepsUpgradeWeapon() const {
  int steps = 0;
  for (const WeaponParam& param : weaponParams)
    steps += param.GetCompleteSteps();
  return steps;
}

void WeaponPresets::ResetAllParams() {
  // The Shotgun keeps its open and received flags and its unlock progress, so a reset still leaves
  // the player a weapon. The reset is in memory only: stored files change through Save or
  // ResetSave.
  if (type != BaseCore::WeaponType::Shotgun) {
    IsOpen = false;
    IsReceived = false;
    openProgress = 0;
  }
  currentLevel = 0;
  for (WeaponParam& param : weaponParams)
    param.Reset();
  UpdateParams();
}

void WeaponPresets::UpdateParams() {
  for (WeaponParam& param : weaponParams) {
    param.IdentifyCurrentLevel();
    param.IdentifyProgress();
  }
  // Comes last because the bonuses are read from parameters that the loop has just brought up to
  // date.
  UpdateShootingSettings();
}

void WeaponPresets::UpdateShootingSettings() {
  // Starting from the base each time keeps bonuses from piling up: a base of 10 with a bonus of 2
  // gives 12 however often this runs, not 14 on the second call.
  ResetShootingSettings();
  for (const WeaponParam& param : weaponParams)
    settings.Increase(param.GetShootingParam());
}

void WeaponPresets::ResetShootingSettings() {
  settings.SetSettings(_settingsBase);
}

void WeaponPresets::Save() {
  WeaponSaveFiles(*this).Save();
}

void WeaponPresets::Load() {
  WeaponSaveFiles(*this).Load();
  // Needed even after a partly failed read, since the parameters that did load bring new values
  // that the derived progress and settings must follow.
  UpdateParams();
}

void WeaponPresets::ResetSave() {
  WeaponSaveFiles(*this).Delete();
}

}  // namespace Game::Weapon

namespace Game::Weapon {

// The parameter named type is the builder here, not the weapon's own type field. The operations
// offered are ones that take no arguments.
void WeaponPresets::Reflect(::engine::TypeBuilder<WeaponPresets>& type) {
  type.Field("IsOpen", &WeaponPresets::IsOpen)
      .Field("IsReceived", &WeaponPresets::IsReceived)
      .Field("intervalProgress", &WeaponPresets::intervalProgress)
      .Field("openProgress", &WeaponPresets::openProgress)
      .Field("Prefab", &WeaponPresets::Prefab)
      .Field("_settingsBase", &WeaponPresets::_settingsBase)
      .Field("settings", &WeaponPresets::settings)
      .Field("nameWeapon", &WeaponPresets::nameWeapon)
      .Field("textNameWeapon", &WeaponPresets::textNameWeapon)
      .Field("type", &WeaponPresets::type)
      .Field("currentLevel", &WeaponPresets::currentLevel)
      .Field("maxLevel", &WeaponPresets::maxLevel)
      .Field("weaponParams", &WeaponPresets::weaponParams)
      .Operation("ResetAllParams", &WeaponPresets::ResetAllParams)
      .Operation("Save", &WeaponPresets::Save)
      .Operation("Load", &WeaponPresets::Load)
      .Operation("ResetSave", &WeaponPresets::ResetSave);
}

}  // namespace Game::Weapon
