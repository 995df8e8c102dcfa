#include "engine/services/json_lines_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "services_test_support.h"

namespace engine::testing {
namespace {

// Lets writes past `bytes` fail for the lifetime of the object, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(JsonLinesFile, ALineCutShortIsWrittenAgainWholeOnAFreshLine) {
  LogCapture log;
  TempFolder folder;
  const auto path = folder / "log.jsonl";
  JsonLinesFile file(path);
  file.Append("{\"a\": 1}");
  file.Append("{\"b\": 2}");
  {
    FileSizeLimit limit(12);  // the first line and 3 bytes of the second
    EXPECT_FALSE(file.Flush());
  }
  EXPECT_EQ(ReadText(path), "{\"a\": 1}\n{\"b");
  EXPECT_EQ(file.pendingCount(), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
  file.Append("{\"c\": 3}");
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadText(path), "{\"a\": 1}\n{\"b\n{\"b\": 2}\n{\"c\": 3}\n");
}

// An earlier process that died mid-line must not get the next run's first line glued onto it.
TEST(JsonLinesFile, ATornTailLeftByAnEarlierRunGetsAFreshLine) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"{\"a\": 1}\n{\"b", "{\"a\": 1}\n{\"b\n{\"c\": 3}\n"},
      {"{\"a\": 1}\n", "{\"a\": 1}\n{\"c\": 3}\n"},
      {"", "{\"c\": 3}\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    TempFolder folder;
    const auto path = folder / "log.jsonl";
    WriteText(path, c.before);
    JsonLinesFile file(path);
    file.Append("{\"c\": 3}");
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadText(path), c.after);
  }
}

TEST(JsonLinesFile, NothingWrittenKeepsEverythingWaiting) {
  LogCapture log;
  TempFolder folder;
  const auto path = folder / "log.jsonl";
  WriteText(path, "old\n");
  JsonLinesFile file(path);
  file.Append("new");
  {
    FileSizeLimit limit(4);
    EXPECT_FALSE(file.Flush());
  }
  EXPECT_EQ(file.pendingCount(), 1u);
  EXPECT_TRUE(file.Flush());
  EXPECT_EQ(ReadText(path), "old\nnew\n");
}

}  // namespace
}  // namespace engine::testing
