/*
 * Tests SaveFiles, which keeps bools, ints and JSON records under keys in files named by paths
 * relative to a data folder, with several keys sharing a file. Contents come either from its own
 * save calls or from raw text put in place to imitate damage. Outcomes are judged by the returned
 * status or value, by error texts that must name the file and the key, and by the files left on
 * disk. Two lines of behaviour run through the tests: a default stands in for something absent but
 * not for something wrong, and a refused or failed operation leaves existing data as it was.
 */
#include "engine/storage/save_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::Entries;
using test::LogCapture;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

// Relative to the data folder. Saving creates the "data" folder when needed, but tests that write
// raw text here have to create it first.
constexpr const char* kPath = "data/ShotgunCurrentLevel.json";

// Both the file and the key must appear in every error text.
void ExpectNamesFileAndKey(const std::string& error, std::string_view path, std::string_view key) {
  EXPECT_NE(error.find(std::string(path)), std::string::npos) << error;
  // The key is searched for with its quotes, since a bare key such as "a" would be found in almost
  // any message.
  EXPECT_NE(error.find("\"" + std::string(key) + "\""), std::string::npos) << error;
}

class SaveFilesTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  // Built from folder_, so it has to be declared after it: members are initialised in the order of
  // declaration.
  SaveFiles files_{folder_.path()};
};

// A record with parts that are easily damaged on the way through a file: non-ASCII text, an empty
// array, nested lists of objects and small fractions. The extra braces around the shootingParam
// object make it a one-element array, which is why it is read with index 0.
json WeaponParamRecord() {
  return {{"_name", "Урон"},
          {"type", 0},
          {"_level", 2},
          {"levelCondition",
           {{{"need", 0}, {"has", 0}, {"price", json::array()}},
            {{"need", 3}, {"has", 1}, {"price", {100, 150, 200}}}}},
          {"shootingParam", {{{"damage", 0.1}, {"radiusRange", -0.5}, {"timeReload", 1e-7}}}}};
}

TEST_F(SaveFilesTest, ValuesRoundTripThroughTheirFiles) {
  const std::string path = "data/ShotgunIsOpen" + std::string(kSaveFileExtension);
  ASSERT_TRUE(files_.SaveBool("ShotgunIsOpen", true, path).ok());
  ASSERT_TRUE(files_.SaveInt("min", std::numeric_limits<int32_t>::min(), kPath).ok());
  ASSERT_TRUE(files_.SaveInt("max", std::numeric_limits<int32_t>::max(), kPath).ok());
  ASSERT_TRUE(files_.SaveRecord("shotgun_DAMAGE", WeaponParamRecord(), "data/param.json").ok());
  EXPECT_TRUE(fs::is_regular_file(folder_ / "data/ShotgunIsOpen.json"));

  // A second object on the same folder, so the values must come from the files and not from
  // anything files_ might remember.
  SaveFiles reopened(folder_.path());
  // The fallback is the opposite of the expected value, so a failed load cannot pass as a good
  // one. Other checks in these tests choose their fallbacks in the same way.
  EXPECT_EQ(reopened.LoadBool("ShotgunIsOpen", path).value_or(false), true);
  EXPECT_EQ(reopened.LoadInt("min", kPath).value_or(0), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reopened.LoadInt("max", kPath).value_or(0), std::numeric_limits<int32_t>::max());
  Result<json> record = reopened.LoadRecord("shotgun_DAMAGE", "data/param.json");
  ASSERT_TRUE(record.ok()) << record.error();
  EXPECT_EQ(record.value(), WeaponParamRecord());
  // Floats inside records come back exactly.
  EXPECT_EQ(record.value()["shootingParam"][0]["damage"].get<double>(), 0.1);
  EXPECT_EQ(static_cast<float>(record.value()["shootingParam"][0]["damage"].get<double>()), 0.1f);
}

// A pause that saves again what a purchase saved that frame leaves the file as it is.
TEST_F(SaveFilesTest, SavingTheValueAKeyHoldsWritesNothing) {
  const fs::path file = folder_ / "data/param.json";
  ASSERT_TRUE(files_.SaveRecord("shotgun_DAMAGE", WeaponParamRecord(), "data/param.json").ok());
  struct stat before {};
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  ASSERT_TRUE(files_.SaveRecord("shotgun_DAMAGE", WeaponParamRecord(), "data/param.json").ok());
  struct stat same {};
  ASSERT_EQ(stat(file.c_str(), &same), 0);
  // The same inode means that the file was not replaced by a new one. Comparing contents would not
  // help, since a needless rewrite would produce the same text.
  EXPECT_EQ(same.st_ino, before.st_ino);

  json changed = WeaponParamRecord();
  changed["_level"] = 3;
  ASSERT_TRUE(files_.SaveRecord("shotgun_DAMAGE", changed, "data/param.json").ok());
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  // The counterpart to the check above: a real change does put a new file under the name, which
  // shows that the inode can tell a write from no write.
  EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(SaveFilesTest, KeysSharingAFileKeepEachOther) {
  ASSERT_TRUE(files_.SaveInt("a", 1, kPath).ok());
  ASSERT_TRUE(files_.SaveBool("b", false, kPath).ok());
  // Saving one key has to carry over the others in the file, so "b" must survive while "a" goes
  // from 1 to 2.
  ASSERT_TRUE(files_.SaveInt("a", 2, kPath).ok());
  EXPECT_EQ(files_.LoadInt("a", kPath).value_or(0), 2);
  EXPECT_EQ(files_.LoadBool("b", kPath).value_or(true), false);
  EXPECT_TRUE(files_.KeyExists("a", kPath));
  EXPECT_FALSE(files_.KeyExists("c", kPath));
  // A missing file simply means that the key does not exist; the answer is false, with no error to
  // handle.
  EXPECT_FALSE(files_.KeyExists("a", "data/other.json"));

  ASSERT_TRUE(files_.DeleteKey("a", kPath).ok());
  EXPECT_FALSE(files_.KeyExists("a", kPath));
  EXPECT_TRUE(files_.KeyExists("b", kPath));
  EXPECT_EQ(Entries(folder_ / "data"), std::set<std::string>{"ShotgunCurrentLevel.json"});
}

TEST_F(SaveFilesTest, MissingFileOrKeyFailsWithoutDefaultAndGivesTheDefaultOtherwise) {
  ASSERT_TRUE(files_.SaveInt("present", 1, kPath).ok());
  struct Missing {
    const char* key;
    const char* path;
    const char* problem;
  };
  // The first case has the file but not the key. The second uses a key that does exist, only in
  // another file, so its failure is due to the missing file alone.
  const Missing cases[] = {{"absent", kPath, "not in the file"},
                           {"present", "data/absent.json", "does not exist"}};
  for (const Missing& c : cases) {
    SCOPED_TRACE(c.problem);
    Result<int32_t> integer = files_.LoadInt(c.key, c.path);
    ASSERT_FALSE(integer.ok());
    ExpectNamesFileAndKey(integer.error(), c.path, c.key);
    EXPECT_NE(integer.error().find(c.problem), std::string::npos) << integer.error();
    EXPECT_FALSE(files_.LoadBool(c.key, c.path).ok());
    EXPECT_FALSE(files_.LoadRecord(c.key, c.path).ok());

    // The same lookups succeed once a default is given, and the result is that default: 7 here,
    // which the fallback 0 could not imitate.
    EXPECT_EQ(files_.LoadInt(c.key, c.path, 7).value_or(0), 7);
    EXPECT_EQ(files_.LoadBool(c.key, c.path, true).value_or(false), true);
    EXPECT_EQ(files_.LoadRecord(c.key, c.path, json{{"x", 1}}).value_or(json()), json({{"x", 1}}));
  }
  EXPECT_FALSE(fs::exists(folder_ / "data/absent.json")) << "loading must not create files";
}

TEST_F(SaveFilesTest, AnotherStoredTypeIsAnErrorEvenWithADefault) {
  ASSERT_TRUE(files_.SaveBool("flag", true, kPath).ok());
  ASSERT_TRUE(files_.SaveInt("number", 1, kPath).ok());
  ASSERT_TRUE(files_.SaveRecord("record", json::object(), kPath).ok());

  // The key exists with another type, so the default 0 must not be used. Returning it would hide
  // the stored value and invite the caller to save over it.
  Result<int32_t> asInt = files_.LoadInt("flag", kPath, 0);
  ASSERT_FALSE(asInt.ok());
  ExpectNamesFileAndKey(asInt.error(), kPath, "flag");
  EXPECT_NE(asInt.error().find("a bool, not an int"), std::string::npos) << asInt.error();

  EXPECT_FALSE(files_.LoadBool("number", kPath, false).ok());
  EXPECT_FALSE(files_.LoadRecord("number", kPath, json::object()).ok());
  EXPECT_FALSE(files_.LoadInt("record", kPath).ok());
  // An empty record is a valid value. The fallback json() is null and differs from an empty
  // object, so a failed load would show.
  EXPECT_EQ(files_.LoadRecord("record", kPath).value_or(json()), json::object());
}

// The read that finds a corrupt file fails naming it and keeps it aside; after that the key is
// missing and saves anew, so one bad file never blocks a key for good.
TEST_F(SaveFilesTest, CorruptFilesAreErrorsAndAreKeptAsideBeforeAnythingIsWritten) {
  // Besides broken JSON, the list has files that parse but break the format: an entry without a
  // type tag or with two, 2147483648, which is one above the int32 limit, a number given as a bool
  // and an array as a record. A float entry is refused here too, although preference files accept
  // it. 1e999 and -1e400 are too large for a double.
  const char* corrupt[] = {
      "{\"a\": {\"int\": 1}",
      "",
      "[]",
      "{\"a\": 1}",
      "{\"a\": {\"int\": 1, \"bool\": true}}",
      "{\"a\": {\"int\": 2147483648}}",
      "{\"a\": {\"int\": 0.5}}",
      "{\"a\": {\"bool\": 1}}",
      "{\"a\": {\"record\": [1]}}",
      "{\"a\": {\"float\": 1.5}}",
      "{\"a\": {\"int\": 1e999}}",
      "{\"a\": {\"record\": {\"x\": -1e400}}}",
  };
  for (const char* content : corrupt) {
    SCOPED_TRACE(content);
    TempFolder folder;
    LogCapture log;
    SaveFiles files(folder.path());
    fs::create_directory(folder / "data");
    WriteText(folder / kPath, content);

    // The default is passed on purpose: the load that discovers the damage must still fail, so the
    // caller learns of it once.
    Result<int32_t> loaded = files.LoadInt("a", kPath, 3);
    ASSERT_FALSE(loaded.ok());
    ExpectNamesFileAndKey(loaded.error(), kPath, "a");
    EXPECT_NE(loaded.error().find("corrupt"), std::string::npos) << loaded.error();
    EXPECT_NE(loaded.error().find("ShotgunCurrentLevel.json.corrupt"), std::string::npos)
        << loaded.error();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(ReadText(folder / (std::string(kPath) + ".corrupt")), content);

    // The file has been moved away by now, so the same call finds nothing and returns the default
    // 3.
    EXPECT_EQ(files.LoadInt("a", kPath, 3).value_or(-1), 3);
    ASSERT_TRUE(files.SaveInt("b", 1, kPath).ok());
    EXPECT_EQ(files.LoadInt("b", kPath).value_or(-1), 1);
    // Exactly one copy must exist. The later load and save have to work without setting anything
    // aside again.
    EXPECT_EQ(
        Entries(folder / "data"),
        (std::set<std::string>{"ShotgunCurrentLevel.json", "ShotgunCurrentLevel.json.corrupt"}));
  }
}

TEST_F(SaveFilesTest, SavingOverACorruptFileKeepsItAsideFirst) {
  fs::create_directory(folder_ / "data");
  WriteText(folder_ / kPath, "{broken");
  // No load comes first, so the save itself has to find the damage. It moves the file aside and
  // still succeeds, starting a new file that holds the new key.
  ASSERT_TRUE(files_.SaveInt("a", 4, kPath).ok());
  EXPECT_EQ(ReadText(folder_ / (std::string(kPath) + ".corrupt")), "{broken");
  EXPECT_EQ(files_.LoadInt("a", kPath).value_or(-1), 4);
}

// Something that is not a regular file where a save file belongs is never read (a FIFO would
// block), moved or written over.
TEST_F(SaveFilesTest, AFifoInPlaceOfAFileIsAnErrorAndLeftAlone) {
  fs::create_directory(folder_ / "data");
  ASSERT_EQ(mkfifo((folder_ / kPath).c_str(), 0644), 0);
  LogCapture log;
  // The default does not cover this case either: something is there, it just cannot be used, so
  // the load reports an error.
  Result<int32_t> loaded = files_.LoadInt("a", kPath, 3);
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("not a regular file"), std::string::npos) << loaded.error();
  EXPECT_FALSE(files_.SaveInt("a", 1, kPath).ok());
  EXPECT_TRUE(fs::is_fifo(folder_ / kPath));
}

TEST_F(SaveFilesTest, SetAsideMovesTheFileToAFreeNameAndSkipsMissingOnes) {
  ASSERT_TRUE(files_.SaveInt("a", 1, kPath).ok());
  Result<fs::path> first = files_.SetAside(kPath, ".reset");
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first.value(), folder_ / (std::string(kPath) + ".reset"));
  EXPECT_FALSE(files_.FileExists(kPath));
  ASSERT_TRUE(files_.SaveInt("a", 2, kPath).ok());
  Result<fs::path> second = files_.SetAside(kPath, ".reset");
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value(), folder_ / (std::string(kPath) + ".reset.1"));
  // The file was moved by the call before, so nothing is left to set aside. That is a success, and
  // the empty path says that no file was moved.
  Result<fs::path> none = files_.SetAside(kPath, ".reset");
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value().empty());
  // A file set aside is still readable as a save file under its new name. It gives 1, the value
  // from before the first move, so the second move did not overwrite it.
  EXPECT_EQ(SaveFiles(folder_.path()).LoadInt("a", std::string(kPath) + ".reset").value_or(-1), 1);
}

TEST_F(SaveFilesTest, CorruptMemberIsNamedByItsPointer) {
  fs::create_directory(folder_ / "data");
  // A JSON pointer writes "/" inside a name as "~1", so the member "bad/one" has to be reported as
  // "/bad~1one".
  WriteText(folder_ / kPath, "{\"good\": {\"int\": 1}, \"bad/one\": {\"int\": \"1\"}}");
  // The key asked for is sound, yet the load fails, because one bad member makes the whole file
  // corrupt. PreferenceStore differs here: it skips the bad entry and loads the rest.
  Result<int32_t> loaded = files_.LoadInt("good", kPath);
  ASSERT_FALSE(loaded.ok());
  EXPECT_NE(loaded.error().find("\"/bad~1one\""), std::string::npos) << loaded.error();
}

TEST_F(SaveFilesTest, PathsLeavingTheDataFolderAreRefusedAndNothingIsWritten) {
  // The data folder sits one level down so that escapes have somewhere to land.
  fs::create_directory(folder_ / "inner");
  SaveFiles files(folder_ / "inner");
  TempFolder elsewhere;
  // Some of these leave the folder only once resolved: "a/../../x.json" comes down to "../x.json".
  // Others stay inside but name no file: "a/.." and "." are the data folder itself, and "data/"
  // ends as a folder.
  const std::string paths[] = {
      (elsewhere / "abs.json").string(), "../x.json", "a/../../x.json", "a/..", "", ".", "data/"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Status saved = files.SaveInt("key", 1, path);
    ASSERT_FALSE(saved.ok());
    // The path is expected in quotes, as an empty path would otherwise be found in any text and
    // the check would prove nothing.
    ExpectNamesFileAndKey(saved.error(), "\"" + path + "\"", "key");
    EXPECT_FALSE(files.SaveRecord("key", json::object(), path).ok());
    EXPECT_FALSE(files.LoadInt("key", path, 0).ok());
    EXPECT_FALSE(files.DeleteKey("key", path).ok());
    EXPECT_FALSE(files.DeleteFile(path).ok());
  }
  EXPECT_TRUE(Entries(folder_ / "inner").empty());
  // Looks one level up, where "../x.json" would have landed.
  EXPECT_EQ(Entries(folder_.path()), std::set<std::string>{"inner"});
  EXPECT_TRUE(Entries(elsewhere.path()).empty());
  // A dot in the path is no reason to refuse it: "a/./b.json" stays inside the folder and is
  // stored as a/b.json.
  EXPECT_TRUE(files.SaveInt("key", 1, "a/./b.json").ok());
  EXPECT_TRUE(fs::exists(folder_ / "inner/a/b.json"));
}

TEST_F(SaveFilesTest, RecordsThatCannotRoundTripAreRefusedAndTheOldValueStays) {
  ASSERT_TRUE(files_.SaveRecord("param", {{"damage", 1.5}}, kPath).ok());
  const std::string before = ReadText(folder_ / kPath);

  // JSON has no NaN, and the library would write null in its place, so the number would be lost
  // without notice. Saving has to refuse the record, and the error points to the exact member,
  // here element 0 of shootingParam.
  json notFinite = {{"shootingParam", {{{"damage", std::numeric_limits<double>::quiet_NaN()}}}}};
  Status nan = files_.SaveRecord("param", notFinite, kPath);
  ASSERT_FALSE(nan.ok());
  ExpectNamesFileAndKey(nan.error(), kPath, "param");
  EXPECT_NE(nan.error().find("/shootingParam/0/damage"), std::string::npos) << nan.error();

  EXPECT_FALSE(files_.SaveRecord("param", json::array({1, 2}), kPath).ok());
  // The bytes 0xff and 0xfe do not occur in UTF-8, so this text cannot be written as JSON. The
  // next line applies the same rule to the key.
  EXPECT_FALSE(files_.SaveRecord("param", {{"_name", "\xff\xfe"}}, kPath).ok());
  EXPECT_FALSE(files_.SaveInt("\xff", 1, kPath).ok());

  // Comparing the whole text shows that none of the refused saves touched the file, not even its
  // layout.
  EXPECT_EQ(ReadText(folder_ / kPath), before);
  EXPECT_EQ(Entries(folder_ / "data"), std::set<std::string>{"ShotgunCurrentLevel.json"});
}

TEST_F(SaveFilesTest, UncreatableParentFolderIsAnError) {
  // A regular file takes the name of the folder that saving would have to create. The save must
  // fail and not clear it out of the way.
  WriteText(folder_ / "data", "a file where the folder should be");
  Status saved = files_.SaveInt("key", 1, kPath);
  ASSERT_FALSE(saved.ok());
  ExpectNamesFileAndKey(saved.error(), kPath, "key");
  EXPECT_EQ(ReadText(folder_ / "data"), "a file where the folder should be");
}

TEST_F(SaveFilesTest, DeletingMissingThingsSucceedsAndFoldersAreNotDeleted) {
  EXPECT_TRUE(files_.DeleteFile(kPath).ok());
  // Deleting asks for a state in which the key is gone, and a missing file already meets it, so
  // this succeeds without writing anything.
  EXPECT_TRUE(files_.DeleteKey("key", kPath).ok());
  EXPECT_FALSE(fs::exists(folder_ / kPath)) << "deleting a key must not create its file";

  ASSERT_TRUE(files_.SaveInt("key", 1, kPath).ok());
  EXPECT_TRUE(files_.DeleteKey("other", kPath).ok());
  EXPECT_TRUE(files_.DeleteFile(kPath).ok());
  EXPECT_FALSE(fs::exists(folder_ / kPath));
  EXPECT_FALSE(files_.KeyExists("key", kPath));

  // Deleting the last file left the "data" folder in place. It is empty and could be removed, but
  // DeleteFile must refuse anything that is a folder.
  Status folder = files_.DeleteFile("data");
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find("\"data\""), std::string::npos) << folder.error();
  EXPECT_TRUE(fs::is_directory(folder_ / "data"));
}

}  // namespace
}  // namespace engine
