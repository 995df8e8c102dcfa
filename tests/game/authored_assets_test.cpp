/*
 * Loads the game's JSON assets and sounds from the source tree and checks that their values agree
 * with each other and with the code that names them: enum order against list order, prices against
 * level income, purchases against weapon levels, animator parameters against constants. The
 * fixture first applies the project settings to the physics world, so that layer names exist
 * before a template loads, and then hands out loaded objects through `Authored`. Several tests
 * reset or upgrade what they load. The store is a fixture member, so each test starts with a new
 * one.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_clip_ref.h"
#include "engine/audio/audio_file.h"
#include "engine/core/layers.h"
#include "engine/data/asset_store.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/project_settings.h"
#include "game/weapon/ObjectWeapon.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/core/game_test_support.h"

namespace Game::Weapon {
namespace {

using BaseCore::LimbType;
using BaseCore::ParamType;
using BaseCore::WeaponType;

// The expected level income, which also sets the price ceilings: a first upgrade may cost 2 * 70 =
// 140, and the first level of all three parameters together 12 * 70 = 840. Retuning the bonus in
// the settings file means changing it here too.
constexpr int kLevelBonus = 70;

class AuthoredAssetsTest : public BaseCore::testing::GameStateTest {
 protected:
  // Templates name their layers, as the game's start-up has them named.
  void SetUp() override {
    GameStateTest::SetUp();
    engine::PhysicsWorld& world = app_.scene().GetSystem<engine::PhysicsWorld>();
    engine::Status applied =
        Authored<engine::ProjectSettings>("project_settings.json").Apply(world);
    // A fatal failure in `SetUp` keeps the test body from running, so no test goes on without the
    // layer names.
    ASSERT_TRUE(applied.ok()) << applied.error();
  }
  void TearDown() override {
    GameStateTest::TearDown();
    // Layer names are reached without an application object, so they would otherwise carry over
    // into later tests of the same process.
    engine::Layers::ResetNames();
  }

  // Takes a path relative to the assets root, such as "weapons/pistol.json". A failed load leaves
  // no object to refer to, so the loader's error is recorded and the whole test process aborts,
  // which also ends the tests still to come.
  template <class T>
  T& Authored(const std::string& path) {
    engine::Result<T*> loaded = authored_.Load<T>(path);
    if (!loaded) {
      ADD_FAILURE() << loaded.error();
      std::abort();
    }
    return *loaded.value();
  }

  engine::AssetStore authored_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

// Uses non-fatal checks, so one run reports every file that fails to load and not just the first.
TEST_F(AuthoredAssetsTest, EveryAuthoredFileLoads) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(authored_.assetsRoot())) {
    if (entry.path().extension() != ".json") continue;
    // The store takes paths relative to its root, and the prefix test below needs the same form:
    // assets/services/x.json becomes services/x.json.
    const std::string path = entry.path().lexically_relative(authored_.assetsRoot()).string();
    // The service stand-ins read their own settings files; start-up checks those.
    if (path.starts_with("services/")) continue;
    engine::Result<engine::Object*> loaded = authored_.LoadAny(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    ++files;
  }
  // A walk that found no JSON files would otherwise pass without having checked anything.
  EXPECT_GT(files, 0);
}

TEST_F(AuthoredAssetsTest, SettingsHoldEveryGroupAndALimbPresetPerLimb) {
  BaseCore::Settings& settings = Authored<BaseCore::Settings>("settings/settings.json");

  EXPECT_FALSE(settings.System.Version.empty());
  EXPECT_FALSE(settings.Cheats.IsEnabled);
  EXPECT_EQ(settings.Game.levelBonus, kLevelBonus);
  EXPECT_EQ(settings.Game.levelBossBonus, 50);
  EXPECT_TRUE(settings.LevelsData);
  // Walks the enum's own table, so a limb type added there needs a preset before this passes, with
  // no edit here. The null check is fatal because the next line dereferences the preset.
  for (const auto& [name, type] : EnumTableOf(LimbType{}).entries()) {
    const BaseCore::LimbPreset* preset = settings.Logic.GetLimbPresetByType(type);
    ASSERT_NE(preset, nullptr) << name;
    EXPECT_GT(preset->ForcePush, 0.0f) << name;
  }
  const BaseCore::LogicSettings& logic = settings.Logic;
  // Each distance record carries its own type, separate from the field that holds it, so two
  // records swapped in the file are caught here.
  EXPECT_EQ(logic.ParamsShortDistance.typeDistance, BaseCore::DistanceType::Short);
  EXPECT_EQ(logic.ParamsMiddleDistance.typeDistance, BaseCore::DistanceType::Middle);
  EXPECT_EQ(logic.ParamsLongDistance.typeDistance, BaseCore::DistanceType::Long);
  EXPECT_LT(logic.ParamsMiddleDistance.value, logic.ParamsLongDistance.value);
  // This list is written by hand: a package added to `EnemyPackages` is checked only once it is
  // named here.
  const BaseCore::EnemyPackages& packages = logic.EnemyPackages;
  for (const auto* package :
       {&packages.packageCowboy, &packages.packageCleaner, &packages.packageRoadWorker,
        &packages.packageMechanic, &packages.packageMiner, &packages.packageMusician,
        &packages.packageMexican, &packages.packageSheriff, &packages.packageChinese})
    EXPECT_FALSE(package->empty());
  EXPECT_EQ(packages.packageSheriff[1], BaseCore::AccessoriesType::SheriffStar);
  // The curve is pinned at its two ends and its middle only, so its shape between those points can
  // be tuned freely.
  EXPECT_FLOAT_EQ(settings.Game.SlowMotionCurve2.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(settings.Game.SlowMotionCurve2.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(settings.Game.SlowMotionCurve2.Evaluate(1.0f), 0.0f);
}

TEST_F(AuthoredAssetsTest, PlayerStateListsTheWeaponsAtTheirTypesAndStartsPoor) {
  BaseCore::PlayerState& state = Authored<BaseCore::PlayerState>("settings/player_state.json");
  // The size check is fatal because weapons are reached by fixed index further down.
  ASSERT_EQ(state.AllWeapons().size(), 3u);
  for (size_t i = 0; i < state.AllWeapons().size(); ++i) {
    ASSERT_TRUE(state.AllWeapons()[i]) << i;
    // The position in the list must equal the enum value, which is what lets the tests here take
    // index 1 as the pistol and 2 as the rifle.
    EXPECT_EQ(static_cast<size_t>(state.AllWeapons()[i]->type), i);
  }

  // The checks below are about the state after a reset, whatever progress the file itself was
  // saved with.
  state.Reset();

  EXPECT_FLOAT_EQ(state.AmountCoins(), 0.0f);
  EXPECT_EQ(state.Weapon()->type, WeaponType::Shotgun);
  EXPECT_TRUE(state.Weapon()->IsReceived);
  EXPECT_FALSE(state.AllWeapons()[1]->IsOpen);
  EXPECT_FALSE(state.AllWeapons()[2]->IsOpen);
}

TEST_F(AuthoredAssetsTest, WeaponsUnlockOneAfterAnotherFromTheFirstLevel) {
  BaseCore::PlayerState& state = Authored<BaseCore::PlayerState>("settings/player_state.json");
  const WeaponPresets& pistol = *state.AllWeapons()[1];
  const WeaponPresets& rifle = *state.AllWeapons()[2];
  // The pistol collects from level 1, where the first level offers it; the rifle collects from
  // the next level on, so the levels up to its offer show how close it is. While the pistol is
  // closed its lower index keeps it first where the two windows overlap.
  EXPECT_EQ(pistol.intervalProgress.x, 1);
  EXPECT_LE(pistol.intervalProgress.x, pistol.intervalProgress.y);
  // Tied to the pistol's start and not to a literal: with the pistol starting at 1, the rifle must
  // start at 2.
  EXPECT_EQ(rifle.intervalProgress.x, pistol.intervalProgress.x + 1);
  EXPECT_LE(rifle.intervalProgress.x, rifle.intervalProgress.y);
}

TEST_F(AuthoredAssetsTest, EveryWeaponHasAPlayableEconomy) {
  for (const char* file :
       {"weapons/shotgun.json", "weapons/pistol.json", "weapons/assault_rifle.json"}) {
    SCOPED_TRACE(file);
    WeaponPresets& weapon = Authored<WeaponPresets>(file);
    EXPECT_FALSE(weapon.nameWeapon.empty());
    EXPECT_FALSE(weapon.textNameWeapon.empty());
    EXPECT_GT(weapon.SettingsBase().amountShots, 0);
    EXPECT_GT(weapon.SettingsBase().damage, 0.0f);
    ASSERT_EQ(weapon.weaponParams.size(), 3u);
    // The price checks need the parameters at their starting level, where the next purchase is the
    // first step of level 1.
    weapon.ResetAllParams();
    int firstLevelCost = 0;
    for (size_t i = 0; i < weapon.weaponParams.size(); ++i) {
      const WeaponParam& param = weapon.weaponParams[i];
      SCOPED_TRACE(engine::EnumName(param.type));
      EXPECT_EQ(static_cast<size_t>(param.type), i);
      // `Validate` returns an empty optional when there is nothing to report. The dereference
      // after `<<` runs only when the check fails, so it always has a message to read.
      EXPECT_FALSE(param.Validate().has_value()) << *param.Validate();
      ASSERT_EQ(param.shootingParam.size(), param.levelCondition.size());
      // One weapon level per completed parameter level, the last reached with the last one.
      EXPECT_EQ(weapon.maxLevel, static_cast<int>(param.levelCondition.size()));
      // Entry 0 is the level a parameter starts at, so the first price to pay is in entry 1. The
      // loop over prices below starts at 1 for the same reason.
      EXPECT_EQ(param.GetUpgradePrice(), param.levelCondition[1].price[0]);
      EXPECT_LE(param.GetUpgradePrice(), 2 * kLevelBonus);
      EXPECT_GT(param.oneStepProgress, 0);
      // Declared outside the level loop, so prices may not fall from one level to the next either:
      // if level 1 ends at 60, level 2 must start at 60 or more.
      int previous = 0;
      for (size_t level = 1; level < param.levelCondition.size(); ++level) {
        const WeaponParam::Conditions& condition = param.levelCondition[level];
        // One price for each purchase the level needs, so `need` and the price list have to be
        // edited together.
        EXPECT_EQ(condition.price.size(), static_cast<size_t>(condition.need)) << level;
        for (int price : condition.price) {
          EXPECT_GE(price, previous) << "level " << level;
          previous = price;
        }
      }
      // Adds up level 1 of all three parameters, since the total is compared after the parameter
      // loop ends.
      for (int price : param.levelCondition[1].price)
        firstLevelCost += price;
    }
    // The first weapon level within a dozen won levels, bonuses aside.
    EXPECT_LE(firstLevelCost, 12 * kLevelBonus);
  }
}

TEST_F(AuthoredAssetsTest, EveryCompletedLevelMakesTheWeaponBetter) {
  for (const char* file :
       {"weapons/shotgun.json", "weapons/pistol.json", "weapons/assault_rifle.json"}) {
    SCOPED_TRACE(file);
    WeaponPresets& weapon = Authored<WeaponPresets>(file);
    weapon.ResetAllParams();
    // A copy, because upgrades change `weapon.settings` in place. `after` below is a reference to
    // the live settings.
    ShootingSettings before = weapon.settings;
    int gains = 0;
    // Buys one step of each parameter per pass, in turn, and stops after a pass in which
    // `AddParam` refuses all three. A refused parameter does not hold back the others.
    for (bool bought = true; bought;) {
      bought = false;
      for (ParamType type : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY}) {
        if (!weapon.AddParam(type)) continue;
        bought = true;
        // `UpLevel` is tried only when the weapon reports that it can be upgraded, so purchases
        // that merely fill part of a level count as no gain.
        if (weapon.IsItPossibleToUpgradeWeapons() && weapon.UpLevel()) {
          ++gains;
          const ShootingSettings& after = weapon.settings;
          // `before` changes only on a gain, so each weapon level is compared with the one before
          // it and not with the last purchase.
          EXPECT_GT(after.damage, before.damage) << gains;
          EXPECT_LT(after.timeReload, before.timeReload) << gains;
          EXPECT_LT(after.radiusRange, before.radiusRange) << gains;
          EXPECT_GT(after.timeReload, 0.1f);
          EXPECT_GT(after.radiusRange, 0.1f);
          before = after;
          weapon.TryUpgradeLevel();
        }
      }
    }
    // The weapon starts at level 1, so a `maxLevel` of 4, for example, is reached after 3 gains.
    EXPECT_EQ(gains, weapon.maxLevel - 1);
    EXPECT_TRUE(weapon.IsMaxLevel());
  }
}

// The sounds the game and the coming enemies and props name. Each reads, stays below full
// scale, and the whole set keeps to its size budget.
TEST_F(AuthoredAssetsTest, TheSoundSetHoldsEveryClipReadableUnclippedAndSmall) {
  const std::filesystem::path audio = authored_.assetsRoot() / engine::kAudioFolder;
  const char* clips[] = {
      "shotgun_shot",     "pistol_shot",    "rifle_shot",    "weapon_empty", "shotgun_reload",
      "pistol_reload",    "rifle_reload",   "blade_swoosh",  "blade_hit",    "zombie_groan_1",
      "zombie_groan_2",   "zombie_groan_3", "zombie_attack", "zombie_hit",   "zombie_death",
      "limb_tear",        "body_fall",      "wood_break",    "glass_break",  "metal_break",
      "barrel_explosion", "door_kick",      "coins",         "ui_click",     "ui_toggle",
      "win_stinger",      "lose_stinger",   "music_menu",    "music_level"};
  for (const char* name : clips) {
    const std::optional<std::filesystem::path> file = engine::FindAudioClipFile(audio, name);
    ASSERT_TRUE(file) << name;
    engine::Result<engine::AudioClip> clip = engine::ReadAudioFile(*file);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_GT(clip.value().seconds(), 0.03) << name;
    // The name prefix decides the channel count, so a new stereo track has to be named with
    // "music_" to pass.
    EXPECT_EQ(clip.value().channels, std::string(name).starts_with("music_") ? 2 : 1) << name;
    // The peak is taken over absolute values, so a negative swing counts too: a sample of -0.995
    // gives 0.995 and fails the upper bound.
    float peak = 0.0f;
    for (float sample : clip.value().samples)
      peak = std::max(peak, std::fabs(sample));
    EXPECT_LT(peak, 0.99f) << name << " clips";
    EXPECT_GT(peak, 0.2f) << name << " is too quiet";
  }
  uintmax_t bytes = 0;
  // Sums every file in the folder, including any that the list above doesn't name, against 5 *
  // 1024 * 1024 = 5242880 bytes.
  for (const auto& entry : std::filesystem::directory_iterator(audio))
    bytes += entry.file_size();
  EXPECT_LE(bytes, 5u * 1024 * 1024);
}

// The model in the hands of every weapon: its animators know every parameter the hands
// animation sets, its reload clips last the weapon's durationAnimReload, it has a muzzle flash
// and a shot sound, and every part comes in a variant per completed level.
TEST_F(AuthoredAssetsTest, EveryWeaponModelHasItsHandsEffectsAndPartVariants) {
  const std::vector<std::string_view> parameters = {
      BaseCore::Const::ANIM_NAME_WALK,     BaseCore::Const::ANIM_NAME_AIMING,
      BaseCore::Const::ANIM_NAME_DEATH,    BaseCore::Const::ANIM_NAME_INVESTIGATE,
      BaseCore::Const::ANIM_NAME_FIRE,     BaseCore::Const::ANIM_NAME_RELOAD,
      BaseCore::Const::ANIM_NAME_LEG_KICK, BaseCore::Const::SPEED_ANIM_RELOAD};
  auto& state = Authored<BaseCore::PlayerState>("settings/player_state.json");
  for (const engine::Ref<WeaponPresets>& weapon : state.AllWeapons()) {
    SCOPED_TRACE(weapon->nameWeapon);
    ASSERT_NE(weapon->Prefab.Get(), nullptr);
    auto* model = weapon->Prefab->GetComponent<ObjectWeapon>();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->ExplosionFireFX.Get(), nullptr);
    ASSERT_NE(model->ExplosionFireAS.Get(), nullptr);
    EXPECT_FALSE(model->ExplosionFireAS->clip().empty());
    for (const engine::Animator* animator :
         {model->AnimatorHands.Get(), model->AnimatorGun.Get()}) {
      ASSERT_NE(animator, nullptr);
      const engine::AnimatorController& controller = *animator->controller();
      // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
      // the problems found.
      EXPECT_EQ(controller.Validate(), std::vector<std::string>{});
      for (std::string_view name : parameters)
        EXPECT_TRUE(std::any_of(controller.parameters.begin(), controller.parameters.end(),
                                [&](const engine::AnimatorParameter& p) { return p.name == name; }))
            << name;
      const auto reload =
          std::find_if(controller.states.begin(), controller.states.end(),
                       [](const engine::AnimatorState& s) { return s.name == "Reload"; });
      // Fatal, because the iterator is dereferenced next. The state is found by its exact name, so
      // renaming "Reload" in an asset fails here.
      ASSERT_NE(reload, controller.states.end());
      EXPECT_EQ(reload->speedParameter, BaseCore::Const::SPEED_ANIM_RELOAD);
      EXPECT_FLOAT_EQ(reload->clip.length, weapon->SettingsBase().durationAnimReload);
    }
    // The first parameter can stand for all three, because the economy test holds each one's level
    // count to the same `maxLevel`.
    const int levels = static_cast<int>(weapon->weaponParams[0].levelCondition.size());
    for (const ObjectWeapon::Parts* parts : {&model->Muzzle(), &model->Butts(), &model->Scope()})
      EXPECT_EQ(static_cast<int>(parts->size()), levels);
  }
  // These part counts are literal and don't follow `levels`, so adding a weapon level doesn't
  // change what is expected here.
  EXPECT_EQ(state.AllWeapons()[1]->Prefab->GetComponent<ObjectWeapon>()->RevolverDrums().size(),
            4u);
  const ObjectWeapon& rifle = *state.AllWeapons()[2]->Prefab->GetComponent<ObjectWeapon>();
  EXPECT_EQ(rifle.RifleShutter().size(), 4u);
  EXPECT_EQ(rifle.RifleShop().size(), 4u);

  const auto& leg = Authored<engine::AnimatorController>("weapons/animators/leg_kick.json");
  EXPECT_EQ(leg.Validate(), std::vector<std::string>{});
  // Fatal before the index below. The leg has a controller of its own that may hold only the kick,
  // unlike the hands and gun controllers, which must know every name in `parameters`.
  ASSERT_EQ(leg.parameters.size(), 1u);
  EXPECT_EQ(leg.parameters[0].name, BaseCore::Const::ANIM_NAME_LEG_KICK);
}

}  // namespace
}  // namespace Game::Weapon
