/*
 * Drives PreferenceStore against real files in temporary folders. Values of three types are set,
 * saved and read back through another store opened on the same folder, so the comparison covers
 * prefs.json and not just memory. Damaged, odd or unreadable files are put in place before the
 * store is constructed, because construction is when the file is read, moved aside or refused and
 * when the log lines appear. Tests that walk a table make a new folder and log capture for each
 * case, so that file names and line counts start afresh. Later saves then show which files may be
 * replaced and which must stay as they were found.
 */
#include "engine/storage/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/storage/storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::LogCapture;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path PrefsFile() const { return folder_ / "prefs.json"; }

  TempFolder folder_;
  // Being a fixture member, the capture is in place before the test body constructs a store. That
  // matters because problems with the file are logged during construction.
  LogCapture log_;
};

TEST_F(PreferenceStoreTest, EveryTypeSurvivesAReopen) {
  {
    // This store is gone before the next one opens, so the reads below can only be answered from
    // what Save wrote.
    PreferenceStore store(folder_.path());
    store.SetInt("Level", 12);
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
    // 1250.5 has an exact binary form, so the plain equality check after the reopen needs no
    // tolerance.
    store.SetFloat("Coins", 1250.5f);
    store.SetFloat("whole", 1.0f);
    store.SetString("version", "1.4.2");
    store.SetString("empty", "");
    store.SetString("unicode", "Что-то \"quoted\"\n");
    ASSERT_TRUE(store.Save().ok());
  }
  PreferenceStore store(folder_.path());
  EXPECT_EQ(store.GetInt("Level", 0), 12);
  EXPECT_EQ(store.GetInt("min", 0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("max", 0), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(store.GetFloat("Coins", 0), 1250.5f);
  EXPECT_EQ(store.GetString("version", ""), "1.4.2");
  // An empty string is a stored value and not the same as a missing key. If it were dropped on
  // saving, HasKey would be false and the next read would give "default".
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_EQ(store.GetString("unicode", ""), "Что-то \"quoted\"\n");
  // A float that happens to be whole must stay a float, not come back as an int.
  EXPECT_EQ(store.GetFloat("whole", 0), 1.0f);
  // A clean round trip must log nothing, so a reader that warned about its own writer's output
  // would fail here.
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, FloatsReadBackBitForBit) {
  // The list covers both zeros, the smallest denormal, the range limits and both infinities. JSON
  // has no number for an infinity, so those entries also test the form the store writes in its
  // place.
  const float values[] = {0.1f,
                          1e-38f,
                          3.4e38f,
                          -0.0f,
                          0.0f,
                          1.0f / 3.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  {
    PreferenceStore store(folder_.path());
    for (size_t i = 0; i < std::size(values); ++i)
      store.SetFloat(std::to_string(i), values[i]);
    // NaN stays out of the table because it is checked with isnan: it has to come back as some
    // NaN, not with the same bits.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(store.Save().ok());
  }
  PreferenceStore store(folder_.path());
  for (size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(values[i]);
    // Comparing bits catches what float equality hides: -0.0f == 0.0f is true, yet their bits are
    // 0x80000000 and 0. The default 42.0f is not in the table, so a lost key cannot pass for a
    // stored value.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(std::to_string(i), 42.0f)),
              std::bit_cast<uint32_t>(values[i]));
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan", 0)));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefaultSilently) {
  PreferenceStore store(folder_.path());
  // The defaults are neither zero nor empty, so a reader that returned a blank value instead of
  // its argument would be noticed.
  EXPECT_EQ(store.GetInt("absent", 9), 9);
  EXPECT_EQ(store.GetFloat("absent", 9.5f), 9.5f);
  EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");
  EXPECT_TRUE(log_.lines().empty());
}

// A value of the right shape but another kind than the reader's ({"int": 1040} for the coins,
// which are a float) reads as its number when it has one, never silently as the default.
TEST_F(PreferenceStoreTest, ValuesOfAnotherKindReadAsTheirNumberOrTheDefaultWithAWarning) {
  struct Case {
    const char* stored;
    const char* read;  // "int", "float" or "string"
    // The number as text, or "default" when the reader must fall back to the default it was given.
    const char* expected;
  };
  // A float reads as an int only when it is whole and in range: 3.0 gives 3, while 3.5 has a
  // fraction and 1e10 is above the int32 limit of 2147483647. Text is not parsed as a number, so
  // "1040" gives the default even though it looks like one, and an int is not turned into text
  // either.
  const Case cases[] = {
      {"{\"Coins\": {\"int\": 1040}}", "float", "1040"},
      {"{\"Coins\": {\"int\": -7}}", "float", "-7"},
      {"{\"Coins\": {\"string\": \"1040\"}}", "float", "default"},
      {"{\"Level\": {\"float\": 3.0}}", "int", "3"},
      {"{\"Level\": {\"float\": 3.5}}", "int", "default"},
      {"{\"Level\": {\"float\": 1e10}}", "int", "default"},
      {"{\"Level\": {\"float\": \"nan\"}}", "int", "default"},
      {"{\"Level\": {\"string\": \"3\"}}", "int", "default"},
      {"{\"version\": {\"int\": 3}}", "string", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempFolder folder;
    LogCapture log;
    WriteText(folder / "prefs.json", c.stored);
    PreferenceStore store(folder.path());
    // Each document has a single member, so its first key is the one to read, "Coins" in the first
    // case. The key is copied into a string before the temporary document is destroyed.
    const std::string key = nlohmann::json::parse(c.stored).begin().key();
    std::string got;
    const std::string read = c.read;
    if (read == "int") {
      const int32_t value = store.GetInt(key, -99);
      // No case stores -99, so seeing it means the default came back. The float branch does the
      // same with -99.5f and the string branch with "fallback".
      got = value == -99 ? "default" : std::to_string(value);
    } else if (read == "float") {
      const float value = store.GetFloat(key, -99.5f);
      // The cast loses nothing for the whole numbers expected here: 1040.0f becomes 1040 and then
      // "1040", the same text the table holds.
      got = value == -99.5f ? "default" : std::to_string(static_cast<int>(value));
    } else {
      const std::string value = store.GetString(key, "fallback");
      got = value == "fallback" ? "default" : value;
    }
    EXPECT_EQ(got, c.expected);
    // One warning is due in both outcomes, also when the number could be used, as with the int
    // 1040 read as a float.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("\"" + key + "\""), std::string::npos)
        << log.lines()[0].text;
    // Reading again does not repeat the warning.
    if (read == "int") store.GetInt(key, 0);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST_F(PreferenceStoreTest, SettingAKeyWithAnotherTypeReplacesItsType) {
  PreferenceStore store(folder_.path());
  // One key holds one value of one type. Each set must drop the earlier value and its type,
  // otherwise the next getter would meet the old kind and return its default.
  store.SetInt("int", 5);
  store.SetString("int", "now text");
  EXPECT_EQ(store.GetString("int", ""), "now text");
  store.SetFloat("int", 2.5f);
  EXPECT_EQ(store.GetFloat("int", 0.0f), 2.5f);
}

TEST_F(PreferenceStoreTest, DeletionsPersistAndUnsavedChangesAreLost) {
  {
    PreferenceStore store(folder_.path());
    store.SetInt("keep", 1);
    store.SetInt("drop", 2);
    ASSERT_TRUE(store.Save().ok());
    // The first save already put "drop" in the file, so this deletion lasts only because of the
    // second save below.
    store.DeleteKey("drop");
    // Deleting a key that was never set is allowed and must not disturb the save that follows.
    store.DeleteKey("never-there");
    EXPECT_FALSE(store.HasKey("drop"));
    ASSERT_TRUE(store.Save().ok());
    // Set after the last save and then abandoned. The store must not save by itself when it is
    // destroyed, or this key would turn up in the next block.
    store.SetInt("unsaved", 3);
  }
  {
    PreferenceStore store(folder_.path());
    EXPECT_TRUE(store.HasKey("keep"));
    EXPECT_FALSE(store.HasKey("drop"));
    EXPECT_FALSE(store.HasKey("unsaved"));
    // Clearing takes effect in memory at once, but the file keeps "keep" until Save. The third
    // store below confirms that the cleared state reached the disk.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("keep"));
    ASSERT_TRUE(store.Save().ok());
  }
  PreferenceStore store(folder_.path());
  EXPECT_FALSE(store.HasKey("keep"));
}

TEST_F(PreferenceStoreTest, SaveWritesOnlyWhenSomethingChanged) {
  PreferenceStore store(folder_.path());
  EXPECT_FALSE(fs::exists(PrefsFile())) << "opening must not create the file";
  ASSERT_TRUE(store.Save().ok());
  EXPECT_FALSE(fs::exists(PrefsFile())) << "nothing changed yet";

  // Storing zero under a new key is a change, although a reader whose default is zero could not
  // tell the difference.
  store.SetFloat("zero", 0.0f);
  ASSERT_TRUE(store.Save().ok());
  ASSERT_TRUE(fs::exists(PrefsFile()));

  // A removed file is only written again once a value really changes.
  fs::remove(PrefsFile());
  // Neither call alters the contents: the value is the one already held and the key does not
  // exist. Save must therefore succeed without writing, which the missing file proves.
  store.SetFloat("zero", 0.0f);
  store.DeleteKey("absent");
  ASSERT_TRUE(store.Save().ok());
  EXPECT_FALSE(fs::exists(PrefsFile()));

  // The two zeros compare equal as floats, so a change check using == would miss this one. The
  // sign has to count, in line with floats reading back bit for bit.
  store.SetFloat("zero", -0.0f);
  ASSERT_TRUE(store.Save().ok());
  EXPECT_TRUE(fs::exists(PrefsFile()));
}

TEST_F(PreferenceStoreTest, FailedSaveNamesTheFileAndIsRetried) {
  // The folder does not exist yet. Constructing the store still works, and the trouble shows only
  // when Save has something to write and no folder to put it in.
  const fs::path missing = folder_ / "not-yet";
  PreferenceStore store(missing);
  store.SetInt("Level", 3);
  Status failed = store.Save();
  ASSERT_FALSE(failed.ok());
  EXPECT_NE(failed.error().find((missing / "prefs.json").string()), std::string::npos)
      << failed.error();

  fs::create_directory(missing);
  // Nothing is set again before this call. The failed save must have left the change marked as
  // unsaved, or this one would report success without writing and Level would read as 0.
  ASSERT_TRUE(store.Save().ok());
  EXPECT_EQ(PreferenceStore(missing).GetInt("Level", 0), 3);
}

// Used by two tests in different ways: in the first the content is the whole file, in the second
// only the value of the "Vibra" member, which is placed inside a larger document.
struct CorruptCase {
  const char* content;
  const char* named;  // the member (JSON pointer) or the problem the warning must mention
};

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideKeptAndReported) {
  // The first text lacks its closing brace and the second is empty, so neither parses. "[1, 2]"
  // does parse but is not an object, so there is no member to name and the warning speaks of the
  // whole file.
  const CorruptCase cases[] = {
      {"{\"Level\": {\"int\": 1}", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "whole file"},
      // Numbers beyond a double stop the parser with another kind of exception.
      {"{\"Coins\": {\"float\": 1e999}}", "not valid JSON"},
      {"{\"Level\": {\"int\": -1e999}}", "not valid JSON"},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.content);
    TempFolder folder;
    LogCapture log;
    WriteText(folder / "prefs.json", c.content);

    PreferenceStore store(folder.path());
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json"));
    // The copy must match byte for byte, so the file has to be moved as it is and not written out
    // again from parsed data.
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), c.content);

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    const std::string& warning = log.lines()[0].text;
    EXPECT_NE(warning.find((folder / "prefs.json").string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.named), std::string::npos) << warning;
  }
}

// One entry that does not decode costs that entry only: the others load, a warning names it, and
// the file as it was is kept as a copy while the game goes on with the rest.
TEST_F(PreferenceStoreTest, AnEntryThatDoesNotDecodeIsSkippedAndTheRestLoads) {
  // Some cases parse well and fail only on range or shape. 4294967296 is 2^32 and would become 0
  // if cut to 32 bits, 1e300 fits a double but not a float, and two type tags in one entry leave
  // its type undecided.
  const CorruptCase cases[] = {
      {"5", "\"/Vibra\""},
      {"null", "\"/Vibra\""},
      {"{}", "\"/Vibra\""},
      {"{\"bool\": true}", "\"/Vibra\""},
      {"{\"int\": 1.5}", "\"/Vibra\""},
      {"{\"int\": 4294967296}", "\"/Vibra\""},
      {"{\"int\": 1, \"float\": 1.0}", "\"/Vibra\""},
      {"{\"float\": 1e300}", "\"/Vibra\""},
      {"{\"float\": \"lots\"}", "\"/Vibra\""},
      {"{\"string\": 3}", "\"/Vibra\""},
  };
  for (const CorruptCase& c : cases) {
    SCOPED_TRACE(c.content);
    TempFolder folder;
    LogCapture log;
    // The bad entry stands between two good ones, so loading must carry on past it. The key
    // "a/b~c" contains both characters that a JSON pointer escapes, and must still be found under
    // its plain spelling.
    const std::string content = std::string("{\"Coins\": {\"float\": 120.0}, \"Vibra\": ") +
                                c.content + ", \"a/b~c\": {\"int\": 2}}";
    WriteText(folder / "prefs.json", content);

    PreferenceStore store(folder.path());
    EXPECT_EQ(store.origin(), PreferenceStore::Origin::Loaded);
    EXPECT_FLOAT_EQ(store.GetFloat("Coins", 0.0f), 120.0f);
    EXPECT_EQ(store.GetInt("a/b~c", 0), 2);
    EXPECT_FALSE(store.HasKey("Vibra"));
    // HasKey alone cannot tell a skipped entry from one that was never there; WasSkipped can, and
    // it must not report the entries that loaded.
    EXPECT_TRUE(store.WasSkipped("Vibra"));
    EXPECT_FALSE(store.WasSkipped("Coins"));
    // Unlike a file that is corrupt as a whole, this one stays in place and is copied, so the
    // original and the copy both hold the full text.
    EXPECT_EQ(ReadText(folder / "prefs.json"), content);
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), content);

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    const std::string& warning = log.lines()[0].text;
    EXPECT_NE(warning.find((folder / "prefs.json").string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.named), std::string::npos) << warning;
    EXPECT_NE(warning.find("prefs.json.corrupt"), std::string::npos) << warning;

    // What is saved next is the entries that loaded; the copy keeps the skipped one.
    store.SetInt("Level", 3);
    ASSERT_TRUE(store.Save().ok());
    // The save wrote no "Vibra" entry, so this load has nothing to skip and makes no second copy.
    // That is why prefs.json.corrupt.1 must not exist.
    PreferenceStore reopened(folder.path());
    EXPECT_EQ(reopened.GetInt("Level", 0), 3);
    EXPECT_FLOAT_EQ(reopened.GetFloat("Coins", 0.0f), 120.0f);
    EXPECT_EQ(ReadText(folder / "prefs.json.corrupt"), content);
    EXPECT_FALSE(fs::exists(folder / "prefs.json.corrupt.1"));
  }
}

TEST_F(PreferenceStoreTest, KeepCopyLeavesTheFileAndNeverOverwritesAnEarlierCopy) {
  // With no file there is nothing to copy. That counts as success, and the empty path tells the
  // caller that no copy was made.
  EXPECT_EQ(PreferenceStore(folder_.path()).KeepCopy(".reset").value(), fs::path());
  WriteText(PrefsFile(), "{\"Level\": {\"int\": 2}}");
  PreferenceStore store(folder_.path());
  EXPECT_EQ(store.KeepCopy(".reset").value(), folder_ / "prefs.json.reset");
  // The name prefs.json.reset is taken by the first copy, so the second gets a number and the
  // first stays intact.
  EXPECT_EQ(store.KeepCopy(".reset").value(), folder_ / "prefs.json.reset.1");
  EXPECT_EQ(ReadText(PrefsFile()), "{\"Level\": {\"int\": 2}}");
  EXPECT_EQ(ReadText(folder_ / "prefs.json.reset"), "{\"Level\": {\"int\": 2}}");
}

TEST_F(PreferenceStoreTest, EarlierCorruptCopiesAreNeverOverwritten) {
  for (const char* content : {"first", "second", "third"}) {
    WriteText(PrefsFile(), content);
    // Constructed only for its effect: opening moves the corrupt file away, which frees the name
    // prefs.json for the next round. The copies thus fill .corrupt, .corrupt.1 and .corrupt.2 in
    // the order of the contents.
    PreferenceStore store(folder_.path());
  }
  EXPECT_EQ(ReadText(folder_ / "prefs.json.corrupt"), "first");
  EXPECT_EQ(ReadText(folder_ / "prefs.json.corrupt.1"), "second");
  EXPECT_EQ(ReadText(folder_ / "prefs.json.corrupt.2"), "third");

  // The store works normally after starting empty, and the copies stay.
  PreferenceStore store(folder_.path());
  store.SetInt("Level", 4);
  ASSERT_TRUE(store.Save().ok());
  EXPECT_EQ(PreferenceStore(folder_.path()).GetInt("Level", 0), 4);
  // The full listing also shows that saving leaves no working file behind.
  EXPECT_EQ(Entries(folder_.path()),
            (std::set<std::string>{"prefs.json", "prefs.json.corrupt", "prefs.json.corrupt.1",
                                   "prefs.json.corrupt.2"}));
}

TEST_F(PreferenceStoreTest, UnreadableFileIsNeverSavedOver) {
  // A folder where the file should be cannot be read, nor moved aside as corrupt.
  fs::create_directory(PrefsFile());
  // The file inside serves as a marker: if the folder were replaced or moved, its text could not
  // be read back at the end.
  WriteText(PrefsFile() / "inside", "precious");

  PreferenceStore store(folder_.path());
  ASSERT_EQ(log_.lines().size(), 1u);
  // Logged as an error, where corrupt files give a warning: this time the store could not put the
  // obstacle aside and will refuse to save.
  EXPECT_EQ(log_.lines()[0].level, LogLevel::Error);
  EXPECT_NE(log_.lines()[0].text.find(PrefsFile().string()), std::string::npos);

  store.SetInt("Level", 1);
  Status status = store.Save();
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(PrefsFile().string()), std::string::npos) << status.error();
  EXPECT_EQ(ReadText(PrefsFile() / "inside"), "precious");
}

// A FIFO would block the start until something wrote to it; it is refused at once and left as is.
TEST_F(PreferenceStoreTest, FifoInPlaceOfTheFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(PrefsFile().c_str(), 0644), 0);
  PreferenceStore store(folder_.path());
  EXPECT_EQ(store.origin(), PreferenceStore::Origin::Unreadable);
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_NE(log_.lines()[0].text.find("not a regular file"), std::string::npos);
  // This gives Save something to write. A store without changes may succeed without touching the
  // file, which would prove nothing here.
  store.SetInt("Level", 1);
  EXPECT_FALSE(store.Save().ok());
  EXPECT_TRUE(fs::is_fifo(PrefsFile()));
}

TEST_F(PreferenceStoreTest, OriginSaysHowTheFileWasFound) {
  // Each temporary store is gone by the end of its statement, so every line opens the folder anew
  // in the state the previous write left: no file, a valid file, then an unclosed object.
  EXPECT_EQ(PreferenceStore(folder_.path()).origin(), PreferenceStore::Origin::NoFile);
  WriteText(PrefsFile(), "{\"Level\": {\"int\": 2}}");
  EXPECT_EQ(PreferenceStore(folder_.path()).origin(), PreferenceStore::Origin::Loaded);
  WriteText(PrefsFile(), "{");
  EXPECT_EQ(PreferenceStore(folder_.path()).origin(), PreferenceStore::Origin::MovedAsideCorrupt);
}

TEST_F(PreferenceStoreTest, FileWithoutReadPermissionIsNeverSavedOver) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads files without read permission";
  WriteText(PrefsFile(), "{\"Level\": {\"int\": 9}}");
  fs::permissions(PrefsFile(), fs::perms::none);

  PreferenceStore store(folder_.path());
  store.SetInt("Level", 1);
  EXPECT_FALSE(store.Save().ok());
  // Permission has to be given back before ReadText, which could not open the file otherwise.
  fs::permissions(PrefsFile(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadText(PrefsFile()), "{\"Level\": {\"int\": 9}}");
}

}  // namespace
}  // namespace engine
