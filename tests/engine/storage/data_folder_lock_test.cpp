/*
 * Checks the lock that keeps two games from using one data folder, and the cleanup done while
 * taking it. Acquire returns an owned lock that lasts until the object is destroyed. It also
 * removes leftover temporary files, and a folder that cannot be written to still yields an object,
 * only one that holds nothing.
 */
#include "engine/storage/data_folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::LogCapture;
using test::TempFolder;
using test::WriteText;

TEST(DataFolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder folder;
  Result<std::unique_ptr<DataFolderLock>> first = DataFolderLock::Acquire(folder.path());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_TRUE(first.value()->held());

  // flock locks belong to the open file, so a second open in the same process counts as another
  // game process would.
  Result<std::unique_ptr<DataFolderLock>> second = DataFolderLock::Acquire(folder.path());
  ASSERT_FALSE(second.ok());
  EXPECT_NE(second.error().find(folder.path().string()), std::string::npos) << second.error();
  // The refusal names the process holding the lock, which in this test is our own.
  EXPECT_NE(second.error().find(std::to_string(getpid())), std::string::npos) << second.error();

  // Destroying the lock object is what releases it; the Result around it may live on.
  first.value().reset();
  EXPECT_TRUE(DataFolderLock::Acquire(folder.path()).ok());
}

// Only our own leftovers go, in the folder and below it; everything else stays.
TEST(DataFolderLock, AcquiringRemovesTheTemporaryFilesOfInterruptedWrites) {
  TempFolder folder;
  fs::create_directory(folder / "data");
  for (const char* name : {".prefs.json.tmp.41.0", ".prefs.json.tmp.41.1", "prefs.json",
                           "prefs.json.corrupt", ".prefs.json.tmp.x"})
    WriteText(folder / name, "x");
  for (const char* name : {".ShotgunIsOpen.json.tmp.7.3", "ShotgunIsOpen.json"})
    WriteText(folder / "data" / name, "x");
  // Installed before Acquire, so the cleanup message is caught.
  LogCapture log;

  Result<std::unique_ptr<DataFolderLock>> lock = DataFolderLock::Acquire(folder.path());
  ASSERT_TRUE(lock.ok()) << lock.error();

  // .lock is present because the lock is still held here. ".prefs.json.tmp.x" stays, as it lacks
  // the two numbers.
  EXPECT_EQ(Entries(folder.path()), (std::set<std::string>{".lock", ".prefs.json.tmp.x", "data",
                                                           "prefs.json", "prefs.json.corrupt"}));
  EXPECT_EQ(Entries(folder / "data"), std::set<std::string>{"ShotgunIsOpen.json"});
  ASSERT_EQ(log.lines().size(), 1u);
  // Two leftovers in the folder and one in data make 3, reported in a single line.
  EXPECT_NE(log.lines()[0].text.find("removed 3"), std::string::npos) << log.lines()[0].text;
}

TEST(DataFolderLock, AReadOnlyFolderIsUsedWithoutALock) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  WriteText(folder / ".prefs.json.tmp.1.1", "x");
  // The leftover is planted first, since nothing can be created once write permission is gone.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
  LogCapture log;
  Result<std::unique_ptr<DataFolderLock>> lock = DataFolderLock::Acquire(folder.path());
  ASSERT_TRUE(lock.ok()) << lock.error();
  // Success alone does not mean exclusive use; held() tells the two cases apart.
  EXPECT_FALSE(lock.value()->held());
  fs::permissions(folder.path(), fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(folder / ".prefs.json.tmp.1.1"));
}

}  // namespace
}  // namespace engine
