#include "engine/storage/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <set>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::Entries;
using test::ReadText;
using test::TempFolder;
using test::WriteText;

TEST(WriteFileAtomically, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
  TempFolder folder;
  const fs::path file = folder / "state.json";
  const std::string binary("a\0b\xff\n", 5);

  ASSERT_TRUE(WriteFileAtomically(file, "first").ok());
  EXPECT_EQ(ReadText(file), "first");
  ASSERT_TRUE(WriteFileAtomically(file, binary).ok());
  EXPECT_EQ(ReadText(file), binary);
  ASSERT_TRUE(WriteFileAtomically(file, "").ok());
  EXPECT_EQ(ReadText(file), "");

  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
}

TEST(WriteFileAtomically, FailsInAMissingFolderAndNamesTheFile) {
  TempFolder folder;
  const fs::path file = folder / "missing/state.json";
  Status status = WriteFileAtomically(file, "x");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
  EXPECT_TRUE(Entries(folder.path()).empty());
}

TEST(WriteFileAtomically, FailedRenameRemovesTheTemporaryFile) {
  TempFolder folder;
  // A non-empty folder where the file should go makes the final rename fail.
  fs::create_directory(folder / "state.json");
  WriteText(folder / "state.json/keep", "kept");

  Status status = WriteFileAtomically(folder / "state.json", "new");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("previous file is unchanged"), std::string::npos) << status.error();
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
  EXPECT_EQ(ReadText(folder / "state.json/keep"), "kept");
}

// Lowers the file-size limit of the process so that writes past it fail with EFBIG (works even
// as root), ignoring the signal that would otherwise end the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
};

TEST(WriteFileAtomically, FailedWriteKeepsTheOldContent) {
  TempFolder folder;
  const fs::path file = folder / "state.json";
  ASSERT_TRUE(WriteFileAtomically(file, "old content").ok());

  Status status = [&] {
    FileSizeLimit limit(4096);
    return WriteFileAtomically(file, std::string(64 * 1024, 'x'));
  }();
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
  EXPECT_EQ(ReadText(file), "old content");
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
}

TEST(WriteFileAtomically, ReadOnlyFolderKeepsTheOldContent) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  const fs::path file = folder / "state.json";
  ASSERT_TRUE(WriteFileAtomically(file, "old content").ok());
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

  Status status = WriteFileAtomically(file, "new content");
  fs::permissions(folder.path(), fs::perms::owner_all);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
  EXPECT_EQ(ReadText(file), "old content");
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
}

TEST(ReadFile, ReadsWholeFilesAndNamesWhatIsMissing) {
  TempFolder folder;
  const std::string big(100 * 1024 + 7, 'z');
  WriteText(folder / "big", big);
  Result<std::string> content = ReadFile(folder / "big");
  ASSERT_TRUE(content.ok()) << content.error();
  EXPECT_EQ(content.value(), big);

  Result<std::string> missing = ReadFile(folder / "absent");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find((folder / "absent").string()), std::string::npos);

  Result<std::optional<std::string>> maybe = ReadFileIfExists(folder / "absent");
  ASSERT_TRUE(maybe.ok()) << maybe.error();
  EXPECT_FALSE(maybe.value().has_value());

  fs::create_directory(folder / "dir");
  Result<std::optional<std::string>> notAFile = ReadFileIfExists(folder / "dir");
  ASSERT_FALSE(notAFile.ok());
  EXPECT_NE(notAFile.error().find((folder / "dir").string()), std::string::npos);
}

}  // namespace
}  // namespace engine
