#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/storage/atomic_file.h"
#include "support/temp_folder.h"

namespace app {
namespace {

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the built graverun through the shell; `environment` goes before the command.
ProcessResult RunGraverun(const std::string& environment, const std::string& arguments) {
  const std::string command =
      environment + " " + std::string(GRAVERUN_EXECUTABLE) + " " + arguments + " 2>&1";
  ProcessResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  while (size_t read = fread(buffer, 1, sizeof buffer, pipe))
    result.output.append(buffer, read);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ExecutableTest, BadFlagsGiveTheUsageAndCode2HelpGivesCode0) {
  const ProcessResult bad = RunGraverun("", "--headless --frames 10 --teleport");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_TRUE(Contains(bad.output, "unknown flag --teleport")) << bad.output;
  EXPECT_TRUE(Contains(bad.output, "usage:")) << bad.output;
  const ProcessResult skill = RunGraverun("", "--headless --autoplay --frames 10 --bot-skill pro");
  EXPECT_EQ(skill.exitCode, 2);
  EXPECT_TRUE(Contains(skill.output, "--bot-skill: 'pro' is not a skill")) << skill.output;

  const ProcessResult help = RunGraverun("", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Contains(help.output, "--screenshot FILE")) << help.output;
}

// Broken authored data is bad input, as the usage text promises, like a broken script.
TEST(ExecutableTest, BrokenInputFilesGiveCode2) {
  testsupport::TempFolder folder;
  std::filesystem::copy(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets", folder / "assets",
                        std::filesystem::copy_options::recursive);
  ASSERT_TRUE(engine::WriteFileAtomically(folder / "assets/settings/levels_data.json", "{").ok());
  const ProcessResult assets =
      RunGraverun("", "--headless --frames 5 --assets " + (folder / "assets").string() +
                          " --data-dir " + (folder / "data").string());
  EXPECT_EQ(assets.exitCode, 2) << assets.output;
  EXPECT_TRUE(Contains(assets.output, "settings/levels_data.json")) << assets.output;

  const ProcessResult endless = RunGraverun(
      "", "--headless --frames 5 --script /dev/zero --data-dir " + (folder / "data").string());
  EXPECT_EQ(endless.exitCode, 2) << endless.output;
  EXPECT_TRUE(Contains(endless.output, "--script: cannot read /dev/zero")) << endless.output;
}

TEST(ExecutableTest, TheSceneFlagStartsTheZombieLabAndRefusesAnUnknownScene) {
  testsupport::TempFolder folder;
  const std::string data = " --data-dir " + (folder / "data").string();
  const ProcessResult lab = RunGraverun("", "--headless --frames 3 --scene zombie_lab" + data);
  EXPECT_EQ(lab.exitCode, 0) << lab.output;
  const ProcessResult unknown = RunGraverun("", "--headless --frames 3 --scene zombie_lap" + data);
  EXPECT_EQ(unknown.exitCode, 2) << unknown.output;
  EXPECT_TRUE(Contains(unknown.output, "--scene: there is no scene \"zombie_lap\""))
      << unknown.output;
}

// A second game on the same data folder would overwrite the first one's progress.
TEST(ExecutableTest, ADataFolderInUseByAnotherGameIsRefused) {
  testsupport::TempFolder folder;
  const std::string data = (folder / "data").string();
  std::filesystem::create_directories(data);
  const std::string lock = data + "/.lock";
  // flock(1) holds the folder's lock while the game tries to start.
  const ProcessResult run =
      RunGraverun("flock " + lock + " ", "--headless --frames 5 --data-dir " + data);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_TRUE(Contains(run.output, "is in use")) << run.output;
}

// The summary goes where the flag says: through links to their target, into devices and FIFOs
// as they are, never replacing them.
TEST(ExecutableTest, TheSummaryFollowsLinksAndWritesIntoDevices) {
  testsupport::TempFolder folder;
  const std::string data = " --data-dir " + (folder / "data").string();
  std::filesystem::create_symlink(folder / "real.json", folder / "link.json");
  const ProcessResult linked =
      RunGraverun("", "--headless --frames 5 --summary " + (folder / "link.json").string() + data);
  EXPECT_EQ(linked.exitCode, 0) << linked.output;
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
  EXPECT_TRUE(engine::ReadFile(folder / "real.json").ok());

  const ProcessResult stdoutRun =
      RunGraverun("", "--headless --frames 5 --summary /dev/stdout" + data);
  EXPECT_EQ(stdoutRun.exitCode, 0) << stdoutRun.output;
  EXPECT_TRUE(Contains(stdoutRun.output, "\"frames\": 5")) << stdoutRun.output;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/stdout") ||
              std::filesystem::is_fifo("/dev/stdout"));

  const ProcessResult full = RunGraverun("", "--headless --frames 5 --summary /dev/full" + data);
  EXPECT_EQ(full.exitCode, 1) << full.output;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// Two headless runs with the same flags are the same game: the seed is fixed unless given.
TEST(ExecutableTest, AHeadlessRunWithoutASeedUsesTheFixedOne) {
  testsupport::TempFolder folder;
  const ProcessResult run =
      RunGraverun("", "--headless --frames 10 --data-dir " + (folder / "data").string() +
                          " --summary " + (folder / "summary.json").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  engine::Result<std::string> summary = engine::ReadFile(folder / "summary.json");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(nlohmann::json::parse(summary.value())["seed"], 1);
}

// Asked for a window where there is no display, the game plays itself headless and says so.
TEST(ExecutableTest, WithoutADisplayTheGameFallsBackToHeadlessAutoplay) {
  testsupport::TempFolder folder;
  const ProcessResult run =
      RunGraverun("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                  "--frames 300 --seed 3 --data-dir " + (folder / "data").string() + " --summary " +
                      (folder / "summary.json").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "no display")) << run.output;
  EXPECT_TRUE(Contains(run.output, "running headless with the autoplay bot")) << run.output;
  EXPECT_TRUE(Contains(run.output, "level started: Level 01")) << run.output;
  engine::Result<std::string> summary = engine::ReadFile(folder / "summary.json");
  ASSERT_TRUE(summary) << summary.error();
  EXPECT_EQ(nlohmann::json::parse(summary.value())["frames"], 300);
}

#if GRAVERUN_HAS_WINDOW
// The window's frame loop on the wall clock, in SDL's offscreen driver. Mesa's driver keeps
// allocations LeakSanitizer cannot trace once it is unloaded at exit, so leak checks are off
// for this one process.
TEST(ExecutableTest, TheWindowLoopRunsAndEndsLikeClosingTheWindow) {
  testsupport::TempFolder folder;
  const ProcessResult run =
      RunGraverun("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0",
                  "--frames 30 --width 270 --height 480 --data-dir " + (folder / "data").string() +
                      " --summary " + (folder / "summary.json").string());
  if (Contains(run.output, "no window")) GTEST_SKIP() << "no offscreen GL context: " << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_FALSE(Contains(run.output, "headless")) << run.output;
  engine::Result<std::string> summary = engine::ReadFile(folder / "summary.json");
  ASSERT_TRUE(summary) << summary.error();
  const nlohmann::json json = nlohmann::json::parse(summary.value());
  EXPECT_EQ(json["frames"], 30);
  EXPECT_EQ(json["state"], "Main");
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "prefs.json")) << "quitting saves";
}
#endif

// The recorded sound of a headless run: as long as the run, 16-bit stereo, and the same bytes
// for the same flags. Only a headless run records.
TEST(ExecutableTest, AudioOutWritesTheSameWavForTheSameRun) {
  testsupport::TempFolder folder;
  std::string recorded[2];
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path wav = folder / ("run" + std::to_string(run) + ".wav");
    const ProcessResult result =
        RunGraverun("", "--headless --autoplay --seconds 4 --data-dir " +
                            (folder / ("data" + std::to_string(run))).string() + " --audio-out " +
                            wav.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    engine::Result<std::string> bytes = engine::ReadFile(wav);
    ASSERT_TRUE(bytes) << bytes.error();
    recorded[run] = bytes.value();
  }
  EXPECT_EQ(recorded[0].size(), 44u + 4u * 44100 * 4);
  EXPECT_EQ(recorded[0].substr(0, 4), "RIFF");
  EXPECT_TRUE(recorded[0] == recorded[1]) << "two runs recorded different sound";
  EXPECT_NE(recorded[0].find_first_not_of('\0', 44), std::string::npos) << "silent";

  const ProcessResult window =
      RunGraverun("", "--frames 5 --audio-out " + (folder / "w.wav").string());
  EXPECT_EQ(window.exitCode, 2);
  EXPECT_TRUE(Contains(window.output, "--audio-out records a headless run only")) << window.output;
  const ProcessResult unwritable = RunGraverun(
      "", "--headless --frames 5 --audio-out " + (folder / "no/such/folder/a.wav").string());
  EXPECT_EQ(unwritable.exitCode, 2);
  EXPECT_TRUE(Contains(unwritable.output, "a.wav: cannot be written")) << unwritable.output;
}

}  // namespace
}  // namespace app
