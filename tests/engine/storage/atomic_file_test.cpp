/*
 * Tests file replacement that leaves either the old content or the new, along with the matching
 * read functions and the check for leftover temporary names. Failures are provoked with real
 * system means: size limits, permissions, link loops, devices and FIFOs. Most write tests end by
 * listing the folder, since a stray temporary file would show up there. Errors are expected to
 * name the path involved, so a caller can report them as they are.
 */
#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>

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
  // The explicit length of 5 keeps the zero byte and what follows it; built from the literal
  // alone, the string would end after "a".
  const std::string binary("a\0b\xff\n", 5);

  ASSERT_TRUE(WriteFileAtomically(file, "first").ok());
  EXPECT_EQ(ReadText(file), "first");
  ASSERT_TRUE(WriteFileAtomically(file, binary).ok());
  EXPECT_EQ(ReadText(file), binary);
  // Empty content is a valid write that truncates the file, not a request to skip or delete it.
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
  // The missing parent folder is not created on the way.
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
  // The folder at the target is still there and nothing lies beside it, so the temporary file was
  // cleaned up after the failed rename.
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
  EXPECT_EQ(ReadText(folder / "state.json/keep"), "kept");
}

// Lowers the file-size limit of the process so that writes past it fail with EFBIG (works even
// as root), ignoring the signal that would otherwise end the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // The signal is ignored before the limit drops, so no write can hit the limit while SIGXFSZ
    // would still end the process.
    oldHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Undone in reverse: the limit is lifted first, then the old signal handler returns. Both
  // settings belong to the whole process, so keep the scope of this object small.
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

  // The lambda ends the limit before the checks below, so their own output is not cut off. 64 KiB
  // against a limit of 4096 bytes makes the write fail part way through, after some bytes have
  // been accepted.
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
  // Root bypasses permission bits, so the write would succeed and the test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempFolder folder;
  const fs::path file = folder / "state.json";
  ASSERT_TRUE(WriteFileAtomically(file, "old content").ok());
  // Without write permission on the folder no new name can be created in it, even though the
  // existing file itself is writable.
  fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);

  Status status = WriteFileAtomically(file, "new content");
  // Restored before the first ASSERT, which may leave the test early; otherwise the temporary
  // folder could not be emptied.
  fs::permissions(folder.path(), fs::perms::owner_all);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(file.string()), std::string::npos) << status.error();
  EXPECT_EQ(ReadText(file), "old content");
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"state.json"});
}

TEST(ReadFile, ReadsWholeFilesAndNamesWhatIsMissing) {
  TempFolder folder;
  // 102407 bytes, not a round block size, so the content must survive a short last read.
  const std::string big(100 * 1024 + 7, 'z');
  WriteText(folder / "big", big);
  Result<std::string> content = ReadFile(folder / "big");
  ASSERT_TRUE(content.ok()) << content.error();
  EXPECT_EQ(content.value(), big);

  Result<std::string> missing = ReadFile(folder / "absent");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find((folder / "absent").string()), std::string::npos);

  // Absence is a success with an empty optional here, while ReadFile treats it as an error.
  Result<std::optional<std::string>> maybe = ReadFileIfExists(folder / "absent");
  ASSERT_TRUE(maybe.ok()) << maybe.error();
  EXPECT_FALSE(maybe.value().has_value());

  fs::create_directory(folder / "dir");
  // Something that exists but is not a file is an error, not "absent", so callers cannot mistake
  // it for a first run.
  Result<std::optional<std::string>> notAFile = ReadFileIfExists(folder / "dir");
  ASSERT_FALSE(notAFile.ok());
  EXPECT_NE(notAFile.error().find((folder / "dir").string()), std::string::npos);
}

// A link is followed: its final target gets the new content and the link itself stays a link, so
// a data folder whose files are links into another disk keeps working.
TEST(WriteFileAtomically, FollowsSymbolicLinksAndReplacesTheirTarget) {
  TempFolder folder;
  fs::create_directory(folder / "real");
  WriteText(folder / "real/target.json", "old");
  // A relative target counts from the folder that holds the link, whereas "link" below uses a full
  // path. The chain link, middle, real/target.json thus covers both kinds.
  fs::create_symlink("real/target.json", folder / "middle");
  fs::create_symlink(folder / "middle", folder / "link");
  fs::create_symlink("real/missing.json", folder / "dangling");

  ASSERT_TRUE(WriteFileAtomically(folder / "link", "new").ok());
  // The link's target does not exist yet, so the write has to create it where the link points.
  ASSERT_TRUE(WriteFileAtomically(folder / "dangling", "created").ok());

  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "middle")));
  EXPECT_EQ(ReadText(folder / "real/target.json"), "new");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "dangling")));
  EXPECT_EQ(ReadText(folder / "real/missing.json"), "created");
  // Lists the folder of the final targets, where a temporary file left behind by either write
  // would appear.
  EXPECT_EQ(Entries(folder / "real"), (std::set<std::string>{"missing.json", "target.json"}));
}

TEST(WriteFileAtomically, LinkLoopsAreAnError) {
  TempFolder folder;
  // a points to b and b back to a, so following them must stop with an error instead of running
  // on.
  fs::create_symlink(folder / "b", folder / "a");
  fs::create_symlink(folder / "a", folder / "b");
  Status status = WriteFileAtomically(folder / "a", "x");
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("symbolic links"), std::string::npos) << status.error();
}

// Devices take the bytes directly and stay devices: renaming a file over /dev/full (as root)
// would replace the device with a file.
TEST(WriteFileAtomically, DevicesAreWrittenToAndNeverReplaced) {
  ASSERT_TRUE(WriteFileAtomically("/dev/null", "discarded").ok());
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // /dev/full accepts being opened but fails writes with "no space left", so the error has to come
  // from the write itself.
  Status full = WriteFileAtomically("/dev/full", "no room");
  ASSERT_FALSE(full.ok());
  EXPECT_NE(full.error().find("/dev/full"), std::string::npos) << full.error();
  EXPECT_TRUE(fs::is_character_file("/dev/full"));

  TempFolder folder;
  // Combines both rules: the link is followed first, and what it leads to is then written directly
  // because it is a device.
  fs::create_symlink("/dev/null", folder / "to_null");
  ASSERT_TRUE(WriteFileAtomically(folder / "to_null", "discarded").ok());
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "to_null")));
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"to_null"});
}

TEST(WriteFileAtomically, AFifoGetsTheBytesOrAnErrorWhenNobodyReads) {
  TempFolder folder;
  const fs::path fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);

  // A plain blocking open for writing would wait here until a reader came, hanging the test.
  Status unread = WriteFileAtomically(fifo, "lost");
  ASSERT_FALSE(unread.ok());
  EXPECT_NE(unread.error().find("nothing reads"), std::string::npos) << unread.error();

  // A reader that is already waiting receives everything.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(WriteFileAtomically(fifo, "summary").ok());
  char buffer[16] = {};
  // The 7 bytes of "summary" wait in the pipe after the writer has closed. The zeroed 16-byte
  // buffer leaves them terminated for the comparison below.
  EXPECT_EQ(read(reader, buffer, sizeof buffer), 7);
  close(reader);
  EXPECT_EQ(std::string(buffer), "summary");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Entries(folder.path()), std::set<std::string>{"pipe"});
}

// Data files are regular files: anything else is refused at once, without waiting on a FIFO or
// reading an endless device.
TEST(ReadFile, OnlyRegularFilesAreRead) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0644), 0);
  fs::create_directory(folder / "folder");
  for (const fs::path& path : {folder / "pipe", folder / "folder", fs::path("/dev/zero")}) {
    SCOPED_TRACE(path.string());
    // Even this variant reports an error, since its empty result is reserved for paths that do not
    // exist.
    Result<std::optional<std::string>> read = ReadFileIfExists(path);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().find(path.string()), std::string::npos) << read.error();
  }
}

TEST(ReadStreamBounded, ReadsPipesAndStopsAtTheLimit) {
  // The source never ends, so returning at all shows that reading stops once the limit is passed.
  Result<std::string> endless = ReadStreamBounded("/dev/zero", 1000);
  ASSERT_FALSE(endless.ok());
  EXPECT_NE(endless.error().find("more than 1000 bytes"), std::string::npos) << endless.error();

  TempFolder folder;
  WriteText(folder / "small", "12345");
  // The limit is inclusive: 5 bytes fit a limit of 5, while a limit of 4 is an error and not a
  // shortened result.
  EXPECT_EQ(ReadStreamBounded(folder / "small", 5).value_or(""), "12345");
  EXPECT_FALSE(ReadStreamBounded(folder / "small", 4).ok());

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    EXPECT_EQ(write(fds[1], "from a pipe", 11), 11);
    // Closing the write end gives the reader its end of file; while it stays open, the read would
    // keep waiting for more.
    close(fds[1]);
  });
  Result<std::string> piped = ReadStreamBounded("/dev/fd/" + std::to_string(fds[0]), 100);
  // Joined before the read end closes, so the writer cannot meet a pipe without readers.
  writer.join();
  close(fds[0]);
  EXPECT_EQ(piped.value_or("failed"), "from a pipe");
}

TEST(IsLeftoverTemporaryFile, MatchesOnlyTheNamesOfInterruptedWrites) {
  struct Case {
    const char* name;
    bool leftover;
  };
  // A match needs a leading dot, a file name, ".tmp." and then two numbers joined by a dot. The
  // false cases each break one part, such as an empty number in "..3" or no file name in
  // ".tmp.1.2". Matching names get deleted when a data folder is locked, so loosening this puts
  // real files at risk.
  const Case cases[] = {
      {".prefs.json.tmp.1234.0", true},
      {".ShotgunIsOpen.json.tmp.99.17", true},
      {"prefs.json", false},
      {".prefs.json.tmp.", false},
      {".prefs.json.tmp.12", false},
      {".prefs.json.tmp.12.x", false},
      {".prefs.json.tmp..3", false},
      {"prefs.json.tmp.1.2", false},
      {".tmp.1.2", false},
      {".lock", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLeftoverTemporaryFile(c.name), c.leftover) << c.name;
}

}  // namespace
}  // namespace engine
