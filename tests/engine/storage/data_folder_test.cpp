/*
 * Checks how the game's data folder is chosen and how relative paths are kept inside it. The first
 * group of tests feeds ResolveDataFolder a flag plus environment variables set through ScopedEnv,
 * then compares the returned path and looks for the folder on disk. The refusals must come back as
 * error texts that name the culprit. The last test gives ResolveInside a table of relative paths
 * and expects either a normalised path below the folder or an error that quotes the input.
 */
#include "engine/storage/data_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/engine/storage/storage_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempFolder;

// Every source of the data folder, each relative to a fresh temp root (or absent).
struct FolderCase {
  const char* name;
  std::optional<std::string> flag;
  std::optional<std::string> dataDirEnv;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

TEST(ResolveDataFolder, PrefersFlagThenEnvThenXdgThenHome) {
  const FolderCase cases[] = {
      {"flag beats everything", "flag", "env", "xdg", "home", "flag"},
      {"env beats xdg and home", std::nullopt, "env", "xdg", "home", "env"},
      {"empty env is ignored", std::nullopt, "", "xdg", "home", "xdg/graverun"},
      {"xdg beats home", std::nullopt, std::nullopt, "xdg", "home", "xdg/graverun"},
      {"relative xdg is ignored", std::nullopt, std::nullopt, "relative-xdg", "home",
       "home/.local/share/graverun"},
      {"empty xdg is ignored", std::nullopt, std::nullopt, "", "home",
       "home/.local/share/graverun"},
      {"home last", std::nullopt, std::nullopt, std::nullopt, "home", "home/.local/share/graverun"},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder root;
    // Absent, empty and "relative-xdg" values pass through unchanged so that the resolver sees
    // exactly that form; others become absolute, for example "env" turns into root/env.
    auto underRoot = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
      if (!value || value->empty() || *value == "relative-xdg") return value;
      return (root / *value).string();
    };
    // All three variables are set or cleared in every case, so the machine's real HOME cannot
    // decide a result. The destructors put the old values back at the end of each round.
    ScopedEnv dataDir("GRAVERUN_DATA_DIR", underRoot(c.dataDirEnv));
    ScopedEnv xdg("XDG_DATA_HOME", underRoot(c.xdgDataHome));
    ScopedEnv home("HOME", underRoot(c.home));

    Result<fs::path> folder = ResolveDataFolder(underRoot(c.flag));
    ASSERT_TRUE(folder.ok()) << folder.error();
    EXPECT_EQ(folder.value(), root / c.expected);
    // The folder has to exist after the call, even where several levels are needed, as in
    // home/.local/share/graverun.
    EXPECT_TRUE(fs::is_directory(folder.value()));
  }
}

TEST(ResolveDataFolder, ReturnsAnAbsoluteNormalPathForARelativeFlag) {
  TempFolder root;
  fs::path previous = fs::current_path();
  fs::current_path(root.path());
  Result<fs::path> folder = ResolveDataFolder("saves/./game/");
  // The working directory belongs to the whole process, so it is restored before the first ASSERT,
  // which would leave the test early on failure.
  fs::current_path(previous);

  ASSERT_TRUE(folder.ok()) << folder.error();
  EXPECT_EQ(folder.value(), root / "saves/game");
  EXPECT_TRUE(fs::is_directory(root / "saves/game"));
}

TEST(ResolveDataFolder, ErrorsNameTheFolder) {
  TempFolder root;
  test::WriteText(root / "file", "not a folder");
  const std::string file = (root / "file").string();

  Result<fs::path> notAFolder = ResolveDataFolder(file);
  ASSERT_FALSE(notAFolder.ok());
  EXPECT_NE(notAFolder.error().find(file), std::string::npos) << notAFolder.error();
  EXPECT_NE(notAFolder.error().find("not a folder"), std::string::npos) << notAFolder.error();

  // A regular file cannot have children, so creating this folder has to fail.
  Result<fs::path> uncreatable = ResolveDataFolder(file + "/inside");
  ASSERT_FALSE(uncreatable.ok());
  EXPECT_NE(uncreatable.error().find(file + "/inside"), std::string::npos) << uncreatable.error();

  // An empty flag is an error, whereas an empty environment variable is skipped in the table
  // above.
  Result<fs::path> empty = ResolveDataFolder("");
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("--data-dir"), std::string::npos) << empty.error();
}

TEST(ResolveDataFolder, FailsWhenNoSourceIsSet) {
  ScopedEnv dataDir("GRAVERUN_DATA_DIR", std::nullopt);
  ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
  ScopedEnv home("HOME", std::nullopt);
  Result<fs::path> folder = ResolveDataFolder(std::nullopt);
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.error().find("HOME"), std::string::npos) << folder.error();
}

struct InsideCase {
  // A std::string keeps the embedded NUL of the three-byte "a\0b", which a C string would cut to
  // "a".
  std::string relative;
  std::optional<std::string> expected;  // none: refused
};

TEST(ResolveInside, RefusesEverythingThatCouldLeaveTheFolder) {
  // A ".." component is refused even where the path would end up inside, as with "a/../b".
  // "..hidden" passes because it is an ordinary name that merely starts with dots.
  const InsideCase cases[] = {
      {"/etc/x", std::nullopt},
      {"//x", std::nullopt},
      {"../x", std::nullopt},
      {"..", std::nullopt},
      {"a/../../x", std::nullopt},
      {"a/..", std::nullopt},
      {"a/../b", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"./", std::nullopt},
      {std::string("a\0b", 3), std::nullopt},
      {"a/./b", "a/b"},
      {"a//b", "a/b"},
      {"./data/x.json", "data/x.json"},
      {"data/ShotgunIsOpen.json", "data/ShotgunIsOpen.json"},
      {"..hidden", "..hidden"},
  };
  const fs::path folder = "/games/graverun";
  for (const InsideCase& c : cases) {
    SCOPED_TRACE("\"" + c.relative + "\"");
    Result<fs::path> resolved = ResolveInside(folder, c.relative);
    if (c.expected) {
      ASSERT_TRUE(resolved.ok()) << resolved.error();
      EXPECT_EQ(resolved.value(), folder / *c.expected);
    } else {
      ASSERT_FALSE(resolved.ok()) << resolved.value();
      EXPECT_NE(resolved.error().find("\"" + c.relative + "\""), std::string::npos)
          << resolved.error();
    }
  }
}

}  // namespace
}  // namespace engine
