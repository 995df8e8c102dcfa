// Built twice: into test_game against the shipped debug log, and into test_game_dev_log, where
// the grey failure line reaches the engine's log sink.

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/enum_table.h"
#include "game/weapon/WeaponPresets.h"
#include "tests/core/game_test_support.h"

namespace Game::Weapon {
namespace {

#if GRAVERUN_DEV_LOG
// Used as a factor on the expected number of grey lines, which turns it into 0 in the build
// without the development log, so both builds share one test body.
constexpr int kDevLog = 1;
#else
constexpr int kDevLog = 0;
#endif

using BaseCore::ParamType;
using BaseCore::testing::ReadText;
using BaseCore::testing::WriteText;
namespace fs = std::filesystem;

// Compared with the logged text as it stands, colour tags included, so it has to change together
// with the line the game writes. The Russian says that something went wrong.
constexpr const char* kFailure = "<color=grey>Что-то пошло не так!</color>";

// Most tests play two runs of the game in one process: one weapon saves, then a second asset made
// from the same JSON loads the stored keys. The weapon's own values are keyed by its type, as in
// PistolIsOpen, and its parameters by its name, as in pistol_DAMAGE, so both copies meet in the
// same files.
class WeaponSaveFilesTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    pistol_ = &Authored("pistol.json");
    pistol_->ResetAllParams();
  }

  // A fresh copy of the authored pistol, as the next run of the game loads it.
  WeaponPresets& Authored(const std::string& file, std::string_view name = "pistol") {
    // The file name tells the copies apart, while the type and name inside the JSON, from which
    // the save keys are made, stay the same.
    return LoadAsset<WeaponPresets>(file, WeaponJson("Pistol", name, 1, 5, false));
  }

  // Bought steps and unlock progress that differ from everything authored.
  void Progress(WeaponPresets& weapon) {
    weapon.IsOpen = true;
    weapon.IsReceived = true;
    weapon.openProgress = 4;
    // The level is written directly, so the parameters still stand at their first level. Two
    // DAMAGE steps complete it and bring the damage from 10 to 11, one ACCURACY step leaves its
    // level half bought, and RELOAD gets none.
    weapon.currentLevel = 1;
    weapon.AddParam(ParamType::DAMAGE);
    weapon.AddParam(ParamType::DAMAGE);
    weapon.AddParam(ParamType::ACCURACY);
  }

  fs::path DataFile(const std::string& key) const {
    // The key names the file and also the single field inside it.
    return folder_.path() / "data" / (key + ".json");
  }

  // Each failure writes one grey line in a development build and one warning naming the file.
  void ExpectFailures(int count, std::string_view file) {
    EXPECT_EQ(CountLogged(kFailure), count * kDevLog);
    EXPECT_EQ(CountLogged("Weapon save files: "), count);
    // The file has to appear in at least one of the warnings, not in all of them, so failures
    // spread over several files need a check of their own for each further name.
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, file)) << file;
  }

  WeaponPresets* pistol_ = nullptr;
};

TEST_F(WeaponSaveFilesTest, EveryValueGoesToAFileOfItsOwnAndComesBack) {
  Progress(*pistol_);
  pistol_->Save();

  for (const char* key :
       {"PistolCurrentLevel", "PistolIsOpen", "PistolIsReceived", "PistolOpenProgress",
        "pistol_DAMAGE", "pistol_RELOAD", "pistol_ACCURACY"}) {
    SCOPED_TRACE(key);
    const nlohmann::json stored = nlohmann::json::parse(ReadText(DataFile(key)));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_TRUE(stored.contains(key));
  }
  // The value is wrapped under the name of its kind, so the whole file reads
  // {"PistolOpenProgress": {"int": 4}}.
  EXPECT_EQ(nlohmann::json::parse(ReadText(DataFile("PistolOpenProgress"))),
            (nlohmann::json{{"PistolOpenProgress", {{"int", 4}}}}));

  WeaponPresets& loaded = Authored("pistol_next_run.json");
  loaded.Load();

  EXPECT_TRUE(loaded.IsOpen);
  EXPECT_TRUE(loaded.IsReceived);
  EXPECT_EQ(loaded.openProgress, 4);
  EXPECT_EQ(loaded.currentLevel, 1);
  EXPECT_EQ(loaded.GetCompleteSteps(ParamType::DAMAGE), 2);
  EXPECT_EQ(loaded.weaponParams[0].LevelComplete(), 1);
  EXPECT_EQ(loaded.GetCompleteSteps(ParamType::ACCURACY), 1);
  EXPECT_EQ(loaded.GetProgress(ParamType::ACCURACY), 4);
  // None of the files checked above holds the settings, so the 11 has to come from Load applying
  // the bonus of the damage level that the two stored steps complete.
  EXPECT_FLOAT_EQ(loaded.settings.damage, 11.0f);
  EXPECT_EQ(CountLogged("Weapon save files: "), 0);
}

TEST_F(WeaponSaveFilesTest, StoredParametersReplaceTheAuthoredOnesPricesIncluded) {
  pistol_->Save();
  std::string repriced = WeaponJson("Pistol", "pistol", 1, 5, false);
  // Each pass replaces the first match, and the new text does not contain the old one, so the loop
  // ends once every price list is changed. The 8 is the length of the searched text.
  for (size_t at = repriced.find("[10, 20]"); at != std::string::npos;
       at = repriced.find("[10, 20]"))
    repriced.replace(at, 8, "[15, 25]");
  WeaponPresets& loaded = LoadAsset<WeaponPresets>("repriced.json", repriced);
  // Proves that the search found something; with an unchanged JSON the 10 expected below would say
  // nothing about the file.
  ASSERT_EQ(loaded.weaponParams[0].levelCondition[1].price[0], 15);

  loaded.Load();

  // Prices are stored with the parameter record, so a price changed in the asset does not reach a
  // weapon that loads an older save.
  EXPECT_EQ(loaded.GetUpgradePrice(ParamType::DAMAGE), 10);
}

TEST_F(WeaponSaveFilesTest, NothingSavedKeepsTheAuthoredValues) {
  WeaponPresets& fresh = Authored("fresh.json");
  // Set by hand to differ from a cleared weapon, so a failed load that wiped these fields would
  // show.
  fresh.IsReceived = true;
  fresh.openProgress = 2;

  fresh.Load();

  EXPECT_FALSE(fresh.IsOpen);
  EXPECT_TRUE(fresh.IsReceived);
  EXPECT_EQ(fresh.openProgress, 2);
  EXPECT_EQ(fresh.GetUpgradePrice(ParamType::DAMAGE), 10);
  // Once for the weapon keys, which stop at the first, and once per parameter.
  ExpectFailures(4, "data/PistolCurrentLevel.json");
  // A missing DAMAGE file does not end the parameter loads, unlike the weapon keys: the ACCURACY
  // file is still tried and reported.
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "data/pistol_ACCURACY.json"));
}

TEST_F(WeaponSaveFilesTest, ReceivedFallsBackToTrueOnlyForTheShotgun) {
  WeaponPresets& shotgun =
      LoadAsset<WeaponPresets>("shotgun.json", WeaponJson("Shotgun", "shotgun", 0, 0, false));
  for (WeaponPresets* weapon : {pistol_, &shotgun}) {
    weapon->Save();
    // Only this one file goes, and its absence is not a failure: the flag falls back and no
    // warning is counted below, whereas a missing current level file is reported.
    ASSERT_TRUE(std::filesystem::remove(
        DataFile(std::string(engine::EnumName(weapon->type)) + "IsReceived")));
    // Starts each flag at the opposite of the expected result, true for the pistol and false for
    // the shotgun, so a Load that left the flag alone would fail for both.
    weapon->IsReceived = !(weapon == &shotgun);
    weapon->Load();
  }
  EXPECT_TRUE(shotgun.IsReceived);
  EXPECT_FALSE(pistol_->IsReceived);
  EXPECT_EQ(CountLogged("Weapon save files: "), 0);
}

TEST_F(WeaponSaveFilesTest, ACorruptWeaponFileStopsTheWeaponKeysOnly) {
  Progress(*pistol_);
  pistol_->Save();
  // The text breaks off inside the word true, so it cannot be parsed.
  WriteText(DataFile("PistolIsOpen"), "{\"PistolIsOpen\": {\"bool\": tr");
  WeaponPresets& loaded = Authored("next_run.json");
  // Tells a kept value from a loaded one, since the file holds 4.
  loaded.openProgress = 1;

  loaded.Load();

  // The current level is read before the open flag and comes through. The flag's failure then ends
  // the weapon keys, so IsReceived and openProgress keep what they had, while the parameters load
  // all the same.
  EXPECT_EQ(loaded.currentLevel, 1);
  EXPECT_FALSE(loaded.IsOpen);
  EXPECT_FALSE(loaded.IsReceived);
  EXPECT_EQ(loaded.openProgress, 1);
  EXPECT_EQ(loaded.GetCompleteSteps(ParamType::DAMAGE), 2);
  ExpectFailures(1, "data/PistolIsOpen.json");
}

// A corrupt file that were never written over would drop that key's progress for good; it is
// kept aside for a person instead, and the key saves anew.
TEST_F(WeaponSaveFilesTest, ACorruptFileIsKeptAsideAndTheKeySavesAnew) {
  pistol_->Save();
  const std::string corrupt = "{\"PistolIsOpen\": ";
  WriteText(DataFile("PistolIsOpen"), corrupt);
  WeaponPresets& loaded = Authored("next_run.json");

  loaded.Load();
  // The copy holds the damaged text unchanged, with nothing repaired or dropped.
  EXPECT_EQ(ReadText(DataFile("PistolIsOpen").string() + ".corrupt"), corrupt);
  ExpectFailures(1, "data/PistolIsOpen.json");
  loaded.IsOpen = true;
  loaded.openProgress = 3;
  loaded.Save();

  // A load that fails has no value, and the fallbacks false and -1 differ from what was saved, so
  // an unreadable file cannot pass here.
  EXPECT_TRUE(saveFiles_->LoadBool("PistolIsOpen", "data/PistolIsOpen.json").value_or(false));
  EXPECT_EQ(saveFiles_->LoadInt("PistolOpenProgress", "data/PistolOpenProgress.json").value_or(-1),
            3);
  // The later save writes the key's own file and leaves the kept copy as it was.
  EXPECT_EQ(ReadText(DataFile("PistolIsOpen").string() + ".corrupt"), corrupt);
}

TEST_F(WeaponSaveFilesTest, SavingOverACorruptFileKeepsItAsideFirst) {
  pistol_->Save();
  // This follows the JSON grammar, but 1e999 is too large for a double, and the parser refuses it
  // as out of range.
  const std::string corrupt = "{\"PistolIsOpen\": {\"bool\": 1e999}}";
  WriteText(DataFile("PistolIsOpen"), corrupt);
  pistol_->IsOpen = true;

  // No load comes between the damage and this call, so Save has to notice the damage itself;
  // writing first would destroy the only copy of the old text.
  pistol_->Save();

  EXPECT_EQ(ReadText(DataFile("PistolIsOpen").string() + ".corrupt"), corrupt);
  EXPECT_TRUE(saveFiles_->LoadBool("PistolIsOpen", "data/PistolIsOpen.json").value_or(false));
}

// Each damaged parameter file is kept aside. What it still holds that fits is used: one bad value
// costs that value only; a record that as read breaks the parameter's rules costs the record.
TEST_F(WeaponSaveFilesTest, ADamagedParameterFileGivesWhatItCanAndIsKeptAside) {
  struct Case {
    const char* what;
    ParamType param;
    std::function<void(nlohmann::json& record)> damage;  // null: the file is not JSON at all
    int stepsAfterLoad;
  };
  // The saved weapon has two DAMAGE steps and one each of RELOAD and ACCURACY. A wrong name or an
  // additional field leaves the 2 standing. Seven steps in a level that has two, or a record of
  // another type, costs the record and gives 0.
  const Case cases[] = {
      {"not JSON", ParamType::DAMAGE, nullptr, 0},
      {"one field of the wrong kind", ParamType::DAMAGE,
       [](nlohmann::json& record) { record["_name"] = 5; }, 2},
      {"an unknown field", ParamType::DAMAGE,
       [](nlohmann::json& record) { record["extra"] = true; }, 2},
      {"more steps bought than the level has", ParamType::ACCURACY,
       [](nlohmann::json& record) { record["levelCondition"][1]["has"] = 7; }, 0},
      {"another parameter's record", ParamType::RELOAD,
       [](nlohmann::json& record) { record["type"] = "DAMAGE"; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponPresets& saved = Authored(std::string("saved_") + c.what + ".json");
    saved.ResetAllParams();
    Progress(saved);
    // Progress buys no RELOAD step. With one bought here, a 0 after the load means that the record
    // was dropped and not that it was empty.
    saved.AddParam(ParamType::RELOAD);
    saved.Save();
    const std::string key = "pistol_" + std::string(engine::EnumName(c.param));
    std::string damaged = "not json";
    if (c.damage) {
      nlohmann::json file = nlohmann::json::parse(ReadText(DataFile(key)));
      // Only the record under the key is changed; the shape around it stays valid, so the failure
      // comes from the record's contents.
      c.damage(file[key]["record"]);
      damaged = file.dump();
    }
    WriteText(DataFile(key), damaged);
    WeaponPresets& loaded = Authored(std::string("loaded_") + c.what + ".json");
    loaded.ResetAllParams();

    loaded.Load();

    EXPECT_EQ(loaded.GetCompleteSteps(c.param), c.stepsAfterLoad);
    // A parameter's place in weaponParams equals its enum value. A DAMAGE record accepted into
    // RELOAD's place would break that, and it would show here.
    EXPECT_EQ(loaded.weaponParams[static_cast<size_t>(c.param)].type, c.param);
    EXPECT_EQ(ReadText(DataFile(key).string() + ".corrupt"), damaged);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "data/" + key + ".json"));
    // The next save writes what was loaded, and loading that gives it back without a word.
    loaded.Save();
    WeaponPresets& again = Authored(std::string("again_") + c.what + ".json");
    again.ResetAllParams();
    // The damage has already been reported by the first load, so the count is taken now; an equal
    // count afterwards means that this load had nothing to report.
    const int warnings = CountLogged("data/" + key + ".json");
    again.Load();
    EXPECT_EQ(again.GetCompleteSteps(c.param), c.stepsAfterLoad);
    EXPECT_EQ(CountLogged("data/" + key + ".json"), warnings);
    // Three rows damage the DAMAGE file, so the copy is removed before the next row looks for its
    // own under the same name.
    fs::remove(DataFile(key).string() + ".corrupt");
  }
}

TEST_F(WeaponSaveFilesTest, AKeyLeavingTheDataFolderIsRefusedAndTheWeaponKeepsItsState) {
  WeaponPresets& escaping = Authored("escaping.json", "../../etc/x");
  escaping.ResetAllParams();
  Progress(escaping);

  escaping.Save();
  escaping.Load();

  // From the save folder, data/../../etc/x leads to ../etc/x. The etc folder checked next is where
  // the same key would end with one step up fewer.
  EXPECT_FALSE(fs::exists(folder_.path() / "../etc/x_DAMAGE.json"));
  EXPECT_FALSE(fs::exists(folder_.path() / "etc"));
  // Nothing was stored for the parameters, so 2 and 1 are the steps Progress bought: a refused
  // load leaves them in memory as they were.
  EXPECT_EQ(escaping.GetCompleteSteps(ParamType::DAMAGE), 2);
  EXPECT_EQ(escaping.GetCompleteSteps(ParamType::ACCURACY), 1);
  EXPECT_FLOAT_EQ(escaping.settings.damage, 11.0f);
  // Three parameter saves and three parameter loads; the weapon keys are the type's and work.
  ExpectFailures(6, "data/../../etc/x_DAMAGE.json");
  EXPECT_EQ(escaping.openProgress, 4);
}

TEST_F(WeaponSaveFilesTest, ResetSaveDeletesTheStoredKeys) {
  Progress(*pistol_);
  pistol_->Save();

  pistol_->ResetSave();

  EXPECT_FALSE(fs::exists(DataFile("PistolCurrentLevel")));
  EXPECT_FALSE(fs::exists(DataFile("pistol_RELOAD")));
  EXPECT_FALSE(saveFiles_->KeyExists("PistolIsOpen", "data/PistolIsOpen.json"));
  EXPECT_FALSE(saveFiles_->KeyExists("PistolOpenProgress", "data/PistolOpenProgress.json"));
  WeaponPresets& loaded = Authored("next_run.json");
  loaded.Load();
  EXPECT_FALSE(loaded.IsOpen);
  // All four come from this Load: one for the weapon keys, which stop at the first missing one,
  // and three for the parameters. ResetSave and KeyExists add none.
  EXPECT_EQ(CountLogged("Weapon save files: "), 4);
}

}  // namespace
}  // namespace Game::Weapon
