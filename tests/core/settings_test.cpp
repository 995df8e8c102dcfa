/*
 * Runs the settings through first starts, version changes, saves and resets against a preference
 * store, then checks how limb presets are looked up and validated. The fixture tests seed keys as
 * an earlier install would leave them, call Init, Save or Reset, and compare the switches in
 * memory with the keys in the store. Memory and store can differ, so several tests reopen the
 * store before reading it. The limb tests need no fixture: one queries a list built in memory, the
 * other writes JSON files to a temporary folder and loads them through the asset store.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "engine/data/asset_store.h"
#include "engine/data/record_json.h"
#include "game/LevelsData.h"
#include "support/temp_folder.h"
#include "tests/core/game_test_support.h"

namespace BaseCore {
namespace {

using testing::GameStateTest;

// Gives each test settings at version 1.2.0 with a level catalogue attached. Init compares that
// version with the stored one, so a test chooses between a normal start and a first start by the
// string it passes to StoreEarlierInstall.
class SettingsTest : public GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    settings_.System.Version = "1.2.0";
    settings_.LevelsData = &levels_;
  }

  // What a device keeps from an earlier install: every switch off, the tutorial pending,
  // and a position in the level catalogue.
  void StoreEarlierInstall(std::string_view version) {
    prefs().SetString("version", version);
    for (const char* key : {"Music", "Sounds", "Vibra"})
      prefs().SetInt(key, 0);
    // Every switch stored here, and the tutorial flag, is the opposite of what a fresh install
    // gets. A key that Init failed to read would therefore show up as a wrong value.
    prefs().SetInt("IsSimpleVisual", 1);
    prefs().SetInt("RateUsWasMade", 1);
    // The zero has to be written out, because a missing key would count as a completed tutorial.
    prefs().SetInt("Tutorial", 0);
    prefs().SetInt("Level", 4);
    prefs().SetInt("level_number", 11);
    prefs().SetInt("level_count", 14);
    prefs().SetInt("level_loop", 2);
    prefs().SetInt("level_melee_combat", 3);
    Restart();
  }

  // Holds only after Init has read the keys of StoreEarlierInstall; the defaults fail each of
  // these checks.
  void ExpectEarlierSwitches() {
    EXPECT_FALSE(settings_.System.IsMusic);
    EXPECT_FALSE(settings_.System.IsSounds);
    EXPECT_FALSE(settings_.System.IsVibra);
    EXPECT_TRUE(settings_.System.IsSimpleVisual);
    EXPECT_TRUE(settings_.System.IsRateUsWasMade);
    EXPECT_FALSE(settings_.Game.IsTutorialCompleted);
  }

  // Declared before settings_, which is given its address. Members are destroyed in reverse order,
  // so the catalogue outlives the settings pointing to it.
  Game::LevelsData levels_;
  Settings settings_;
};

TEST_F(SettingsTest, FreshInstallIsAFirstStartWithEverySwitchOnAndTheTutorialDone) {
  // Both values contradict the defaults expected below, so the test passes only if Init overwrites
  // what is already in memory.
  settings_.System.IsMusic = false;
  settings_.System.IsSimpleVisual = true;

  settings_.Init();

  EXPECT_TRUE(settings_.IsFirstStart());
  EXPECT_TRUE(settings_.System.IsMusic);
  EXPECT_TRUE(settings_.System.IsSounds);
  EXPECT_TRUE(settings_.System.IsVibra);
  EXPECT_FALSE(settings_.System.IsSimpleVisual);
  EXPECT_FALSE(settings_.System.IsRateUsWasMade);
  // A missing "Tutorial" key reads as 1.
  EXPECT_TRUE(settings_.Game.IsTutorialCompleted);
  // The version reaches the disk at once, so the next start is a normal one.
  OpenStore();
  EXPECT_EQ(settings_.Version(), "1.2.0");
  // The same object is initialised again, so the first-start flag must be worked out anew at each
  // Init and not stay set from the call above.
  settings_.Init();
  EXPECT_FALSE(settings_.IsFirstStart());
}

// With equal versions the level keys must survive Init untouched: 4, 11 and 3 are the numbers
// StoreEarlierInstall wrote. The fallback of 0 would expose a deleted key.
TEST_F(SettingsTest, SameVersionLoadsEverythingAndKeepsTheLevelPosition) {
  StoreEarlierInstall("1.2.0");

  settings_.Init();

  EXPECT_FALSE(settings_.IsFirstStart());
  ExpectEarlierSwitches();
  EXPECT_EQ(prefs().GetInt("Level", 0), 4);
  EXPECT_EQ(prefs().GetInt("level_number", 0), 11);
  EXPECT_EQ(prefs().GetInt("level_melee_combat", 0), 3);
}

// The stored 1.1.9 differs from the running 1.2.0, which makes this a first start even though the
// store is full. Only the level keys go; the player's switches are still loaded.
TEST_F(SettingsTest, NewVersionKeepsSwitchesAndTutorialButStartsTheLevelsOver) {
  StoreEarlierInstall("1.1.9");

  settings_.Init();

  EXPECT_TRUE(settings_.IsFirstStart());
  ExpectEarlierSwitches();
  // Also on disk: a run that ends before the next save starts the levels over too.
  OpenStore();
  EXPECT_EQ(settings_.Version(), "1.2.0");
  // HasKey is asked instead of GetInt, since a key that was reset to 0 would look the same as a
  // deleted one through a default of 0.
  for (const char* key :
       {"Level", "level_number", "level_count", "level_loop", "level_melee_combat"})
    EXPECT_FALSE(prefs().HasKey(key)) << key;
}

TEST_F(SettingsTest, VersionsCompareExactly) {
  // The trailing space alone makes this another version: the strings are compared as they are,
  // without trimming or parsing the numbers.
  StoreEarlierInstall("1.2.0 ");
  settings_.Init();
  EXPECT_TRUE(settings_.IsFirstStart());
}

TEST_F(SettingsTest, ResetOnStartNeedsTheMasterSwitch) {
  struct Case {
    bool enabled;
    bool resetOnStart;
    bool firstStart;
  };
  for (const Case& c :
       std::vector<Case>{{true, true, true}, {false, true, false}, {true, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "IsEnabled " << c.enabled << ", reset " << c.resetOnStart);
    // Seeded again for each case, because the first case deletes the level keys and the next two
    // expect "Level" to be there.
    StoreEarlierInstall("1.2.0");
    // The flags are set by their field names through the JSON reader. If it refuses the record,
    // the assertion ends the test before value() is taken.
    engine::Result<CheatsSettings> cheats = engine::RecordFromJson<CheatsSettings>(
        {{"IsEnabled", c.enabled}, {"_needToResetOnStart", c.resetOnStart}}, "cheats");
    ASSERT_TRUE(cheats.ok()) << cheats.error();
    settings_.Cheats = cheats.value();

    settings_.Init();
    // Two starts in a row with a version that already matches, so only the cheat can make the
    // second one a first start. It has to act at every Init, not just once.
    settings_.Init();

    EXPECT_EQ(settings_.IsFirstStart(), c.firstStart);
    EXPECT_EQ(prefs().HasKey("Level"), !c.firstStart);
  }
}

// A stored switch is compared with 1, not tested for being non-zero: 2 and -1 both load as off.
TEST_F(SettingsTest, StoredSwitchesCountAsTrueOnlyWhenExactlyOne) {
  prefs().SetString("version", "1.2.0");
  prefs().SetInt("Music", 2);
  prefs().SetInt("Sounds", -1);
  prefs().SetInt("Vibra", 1);
  prefs().SetFloat("Tutorial", 1.0f);
  prefs().SetInt("IsSimpleVisual", 1);

  settings_.Init();

  EXPECT_FALSE(settings_.System.IsMusic);
  EXPECT_FALSE(settings_.System.IsSounds);
  EXPECT_TRUE(settings_.System.IsVibra);
  EXPECT_TRUE(settings_.System.IsSimpleVisual);
  // Stored as a float, so the integer read finds nothing and takes its default of 1.
  EXPECT_TRUE(settings_.Game.IsTutorialCompleted);
}

TEST_F(SettingsTest, SaveWritesTheSwitchesAsOneOrZeroAndReachesTheDisk) {
  settings_.System.IsMusic = false;
  settings_.System.IsSounds = true;
  settings_.System.IsVibra = false;
  settings_.System.IsSimpleVisual = true;
  settings_.System.IsRateUsWasMade = true;
  settings_.Game.IsTutorialCompleted = false;

  settings_.Save();
  // Reopening the store makes the checks below read what Save put on disk, not values still held
  // in memory.
  OpenStore();

  // The fallback of -1 is a value Save does not write, so a missing key cannot pass for a stored
  // 0.
  EXPECT_EQ(prefs().GetInt("Music", -1), 0);
  EXPECT_EQ(prefs().GetInt("Sounds", -1), 1);
  EXPECT_EQ(prefs().GetInt("Vibra", -1), 0);
  EXPECT_EQ(prefs().GetInt("IsSimpleVisual", -1), 1);
  EXPECT_EQ(prefs().GetInt("RateUsWasMade", -1), 1);
  EXPECT_EQ(prefs().GetInt("Tutorial", -1), 0);
}

// Reset changes the switches in memory and leaves their stored keys alone: music is on in the
// object while the store still says 0. The tutorial becomes pending here, unlike on a fresh
// install, where the missing key reads as done.
TEST_F(SettingsTest, ResetWritesNothingButDeletesTheLevelKeys) {
  StoreEarlierInstall("1.2.0");

  settings_.Reset();

  EXPECT_TRUE(settings_.System.IsMusic);
  EXPECT_FALSE(settings_.Game.IsTutorialCompleted);
  EXPECT_EQ(prefs().GetInt("Music", -1), 0);
  EXPECT_EQ(prefs().GetInt("Tutorial", -1), 0);
  EXPECT_FALSE(prefs().HasKey("level_loop"));
  EXPECT_FALSE(prefs().HasKey("level_melee_combat"));
}

// Goes further than Reset, which keeps the switch keys. With the version key gone too, Version()
// gives an empty string.
TEST_F(SettingsTest, ClearPrefsDeletesEveryKey) {
  StoreEarlierInstall("1.2.0");
  settings_.ClearPrefs();
  EXPECT_FALSE(prefs().HasKey("version"));
  EXPECT_FALSE(prefs().HasKey("Music"));
  EXPECT_EQ(settings_.Version(), "");
}

TEST_F(SettingsTest, SwitchSoundsMovesMusicAndSoundsTogetherWithoutSaving) {
  std::vector<bool> announced;
  Events::ToggleSoundChanged.Subscribe(this, [&announced](bool on) { announced.push_back(on); });
  // The two start out of step. Flipping each by itself would turn music off, so both being on
  // afterwards shows that the new state is the inverse of IsSounds and that music takes it over.
  settings_.System.IsMusic = true;
  settings_.System.IsSounds = false;

  settings_.System.SwitchSounds();
  EXPECT_TRUE(settings_.System.IsSounds);
  EXPECT_TRUE(settings_.System.IsMusic);

  settings_.System.SwitchSounds();
  EXPECT_FALSE(settings_.System.IsSounds);
  EXPECT_FALSE(settings_.System.IsMusic);

  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  // The store was empty at the start and stays so: a switch is kept for the next run only once
  // Save is called.
  EXPECT_FALSE(prefs().HasKey("Sounds"));
}

TEST_F(SettingsTest, SwitchVibraFlipsOnlyVibration) {
  std::vector<bool> announced;
  Events::ToggleVibraChanged.Subscribe(this, [&announced](bool on) { announced.push_back(on); });

  // Init has not run, so vibration starts from its in-memory default of on, and one switch
  // announces a single false.
  settings_.System.SwitchVibra();

  EXPECT_FALSE(settings_.System.IsVibra);
  EXPECT_TRUE(settings_.System.IsSounds);
  EXPECT_EQ(announced, (std::vector<bool>{false}));
}

TEST(LogicSettingsTest, LimbPresetByTypeIsTheFirstOfItsTypeOrNone) {
  LimbPreset chest, firstHead, secondHead;
  chest.Type = LimbType::Chest;
  firstHead.Type = LimbType::Head;
  secondHead.Type = LimbType::Head;
  LogicSettings logic;
  // The null entry comes first, so a lookup has to step over empty slots to reach the others. Of
  // the two heads the earlier in the list wins, and a type without a preset gives null, which
  // callers must expect.
  logic.LimbPreset = {nullptr, &chest, &firstHead, &secondHead};

  EXPECT_EQ(logic.GetLimbPresetByType(LimbType::Head), &firstHead);
  EXPECT_EQ(logic.GetLimbPresetByType(LimbType::Chest), &chest);
  EXPECT_EQ(logic.GetLimbPresetByType(LimbType::L_Foot), nullptr);
}

// The zombies' part of the settings, alone in a file of its own.
class LogicFile : public engine::Asset {
  // The field name given here becomes part of the error paths expected below, as in
  // /fields/Logic/LimbPreset.
  ENGINE_TYPE(LogicFile) { type.Field("Logic", &LogicFile::Logic); }
  LogicSettings Logic;
};
ENGINE_REGISTER(LogicFile)

// Each case writes a preset file per limb type, the logic file listing them, then spoils one
// thing and expects the load refused naming the file and the field.
TEST(LogicSettingsTest, EveryLimbTypeNeedsOnePresetWithAPositivePush) {
  struct Case {
    const char* spoiled;
    std::string head;  // the head's preset file; empty leaves it out of the list
    bool listHeadTwice;
    std::string error;  // empty: it loads
  };
  const std::string headFile = "limbs/Head.json";
  // The push is pasted in as raw JSON text, which lets a case supply a number, a quoted word or
  // 1e39, which is beyond the range of a float.
  const auto preset = [](const std::string& type, const std::string& push) {
    return R"({"asset": "LimbPreset", "fields": {"Type": ")" + type + R"(", "ForcePush": )" + push +
           R"(, "DropTop": 0.1}})";
  };
  // The 15 in the duplicate case is a list index: one preset per limb type fills 0 to 14, and the
  // second head is appended after them. Adding a limb type moves that number. The last two cases
  // give only the file and field, leaving the rest of the message open.
  const std::vector<Case> cases = {
      {"nothing", preset("Head", "9"), false, ""},
      {"the head left out", "", false,
       "logic.json: /fields/Logic/LimbPreset: no preset for the limb type Head"},
      {"the head twice", preset("Head", "9"), true,
       "logic.json: /fields/Logic/LimbPreset/15: limbs/Head.json is a second preset for Head"},
      {"no push", preset("Head", "0"), false,
       "limbs/Head.json: /fields/ForcePush: a limb's push must be a positive number"},
      {"a pull", preset("Head", "-2.5"), false,
       "limbs/Head.json: /fields/ForcePush: a limb's push must be a positive number"},
      {"an endless push", preset("Head", "1e39"), false, "limbs/Head.json: /fields/ForcePush"},
      {"a push in words", preset("Head", "\"hard\""), false, "limbs/Head.json: /fields/ForcePush"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spoiled);
    // A new folder and a new store per case keep one case's files and loaded assets out of the
    // next.
    testsupport::TempFolder folder;
    nlohmann::json list = nlohmann::json::array();
    // Walking the enum's own table gives a newly added limb type its preset file without a change
    // here.
    for (const auto& [name, type] : EnumTableOf(LimbType{}).entries()) {
      const std::string file = "limbs/" + name + ".json";
      if (type == LimbType::Head) {
        if (c.head.empty()) continue;
        testing::WriteText(folder.path() / file, c.head);
      } else {
        // The other limbs push with 3 and the head with 9, so the lookup after a successful load
        // can tell whether it found the right preset.
        testing::WriteText(folder.path() / file, preset(name, "3"));
      }
      list.push_back({{"asset", file}});
    }
    if (c.listHeadTwice) list.push_back({{"asset", headFile}});
    testing::WriteText(
        folder.path() / "logic.json",
        nlohmann::json{{"asset", "LogicFile"}, {"fields", {{"Logic", {{"LimbPreset", list}}}}}}
            .dump());
    engine::AssetStore store(folder.path());
    engine::Result<LogicFile*> loaded = store.Load<LogicFile>("logic.json");
    if (c.error.empty()) {
      ASSERT_TRUE(loaded.ok()) << loaded.error();
      EXPECT_FLOAT_EQ(loaded.value()->Logic.GetLimbPresetByType(LimbType::Head)->ForcePush, 9.0f);
      continue;
    }
    ASSERT_FALSE(loaded.ok());
    // A substring match, so the message may carry more text around the expected part.
    EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
  }
}

}  // namespace
}  // namespace BaseCore
