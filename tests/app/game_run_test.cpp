#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/audio/audio_file.h"
#include "engine/storage/atomic_file.h"
#include "support/temp_folder.h"

#if GRAVERUN_HAS_WINDOW
#include <stb_image.h>

#include "engine/window/window.h"
#include "engine/window/window_test_support.h"
#endif

namespace app {
namespace {

// Whole runs of the game from its own assets, headless and in this process, over a fresh
// data folder: what `graverun --headless ...` does.
class GameRunTest : public ::testing::Test {
 protected:
  Options Headless(double seconds) const {
    Options options;
    options.headless = true;
    options.seconds = seconds;
    options.seed = 7;
    options.dataDir = (folder_ / "data").string();
    options.assetsDir = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets";
    options.summary = folder_ / "summary.json";
    return options;
  }
  std::filesystem::path WriteScript(const std::string& text) const {
    const std::filesystem::path file = folder_ / "play.jsonl";
    std::ofstream(file) << text;
    return file;
  }
  int Run(const Options& options) {
    out_.str("");
    err_.str("");
    return RunHeadless(options, out_, err_);
  }
  nlohmann::json Summary() const {
    engine::Result<std::string> text = engine::ReadFile(folder_ / "summary.json");
    EXPECT_TRUE(text) << text.error();
    return text ? nlohmann::json::parse(text.value()) : nlohmann::json();
  }
  // The analytics events of the run, by name, in order.
  std::vector<std::string> AnalyticsEvents() const {
    std::vector<std::string> names;
    std::ifstream in(folder_ / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
      names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
    return names;
  }
  std::vector<std::string> OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  testsupport::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// A person's input at known times: the start button, then a shot at the screen centre every
// 0.7 s from when the player stands at the first group, without aiming.
std::string FirstLevelScript() {
  std::string script = "{\"t\": 5, \"tap\": \"ButtonStartLevel\"}\n";
  for (double t = 24.0; t < 62.0; t += 0.7) {
    char shot[160];
    std::snprintf(shot, sizeof shot,
                  "{\"t\": %.1f, \"type\": \"down\", \"x\": 270, \"y\": 480}\n"
                  "{\"t\": %.1f, \"type\": \"up\", \"x\": 270, \"y\": 480}\n",
                  t, t + 0.2);
    script += shot;
  }
  return script;
}

TEST_F(GameRunTest, AScriptStartsTheFirstLevelAndFiresAndTheGameSavesAtTheEnd) {
  Options options = Headless(70.0);
  options.script = WriteScript(FirstLevelScript());
  ASSERT_EQ(Run(options), kExitOk) << err_.str();

  const nlohmann::json summary = Summary();
  EXPECT_EQ(summary["levels_started"], 1) << summary.dump(2);
  EXPECT_EQ(summary["level_name"], "Level 01");
  EXPECT_EQ(summary["frames"], 70 * 60);
  EXPECT_NEAR(summary["game_time"].get<double>(), 70.0, 1e-3);
  // The presses at the stand fire; the ones while walking there do not.
  EXPECT_GT(summary["shots_fired"].get<int>(), 10) << summary.dump(2);
  EXPECT_LT(summary["shots_fired"].get<int>(), 55) << summary.dump(2);

  const std::vector<std::string> events = AnalyticsEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "level_start"), events.end());
  const std::vector<std::string> lines = OutLines();
  ASSERT_FALSE(lines.empty()) << out_.str();
  EXPECT_NE(lines[0].find("] level started: Level 01 (number 1)"), std::string::npos) << lines[0];

  // The quit at the end saved the level as reached.
  engine::Result<std::string> prefs = engine::ReadFile(folder_ / "data" / "prefs.json");
  ASSERT_TRUE(prefs) << prefs.error();
  EXPECT_EQ(nlohmann::json::parse(prefs.value())["level_data_0"]["int"], 1) << prefs.value();
}

TEST_F(GameRunTest, AutoplayKeepsPlayingLevelAfterLevel) {
  Options options = Headless(600.0);
  options.autoplay = true;
  ASSERT_EQ(Run(options), kExitOk) << err_.str();

  const nlohmann::json summary = Summary();
  // The fights take their time: most levels are won, few or none lost.
  EXPECT_GE(summary["levels_won"].get<int>(), 3) << summary.dump(2);
  EXPECT_GT(summary["levels_won"].get<int>(), summary["levels_lost"].get<int>()) << summary.dump(2);
  EXPECT_GE(summary["enemies_killed"].get<int>(), 20) << summary.dump(2);
  EXPECT_GE(summary["shots_fired"].get<int>(), summary["enemies_killed"].get<int>() / 2);
  EXPECT_EQ(summary["level_number"], summary["levels_won"]) << summary.dump(2);
  EXPECT_GE(summary["level_count"].get<int>(), summary["levels_won"].get<int>());

  // The catalogue moved on level by level: the started levels are not one level replayed.
  std::set<std::string> levelNames;
  for (const std::string& line : OutLines()) {
    const size_t at = line.find("level started: ");
    if (at == std::string::npos) continue;
    levelNames.insert(line.substr(at, line.find(" (number") - at));
  }
  EXPECT_GE(levelNames.size(), 3u) << out_.str();

  // Between levels the bot spends its coins on steps, takes the first weapon offer for an ad, and
  // closes every ad once its countdown is over.
  engine::Result<std::string> analytics = engine::ReadFile(folder_ / "data" / "analytics.jsonl");
  ASSERT_TRUE(analytics) << analytics.error();
  const std::string& events = analytics.value();
  EXPECT_NE(events.find(R"("event": "weapons_param_up")"), std::string::npos);
  EXPECT_NE(events.find(R"("placement": "Receive_pistol", "result": "watched")"),
            std::string::npos);
  EXPECT_NE(events.find(R"("placement": "level_complete", "result": "watched")"),
            std::string::npos);
  EXPECT_EQ(events.find(R"("result": "canceled")"), std::string::npos);
}

// The bot plays at each skill and wins the first level, whatever the frame rate: it counts
// time, not frames. The summary tells which skill played and how each stand went.
TEST_F(GameRunTest, TheBotWinsTheFirstLevelAtEachSkillAndFrameRate) {
  auto play = [&](BotSkillLevel skill, double fps) {
    Options options = Headless(80.0);
    options.autoplay = true;
    options.botSkill = skill;
    options.fps = fps;
    options.dataDir = (folder_ / ("data" + std::to_string(static_cast<int>(skill)) + "_" +
                                  std::to_string(static_cast<int>(fps))))
                          .string();
    EXPECT_EQ(Run(options), kExitOk) << err_.str();
    return Summary();
  };
  struct Case {
    BotSkillLevel skill;
    double fps;
    const char* name;
  };
  for (const Case& c :
       {Case{BotSkillLevel::Novice, 60.0, "novice"}, Case{BotSkillLevel::Expert, 60.0, "expert"},
        Case{BotSkillLevel::Average, 20.0, "average"},
        Case{BotSkillLevel::Average, 30.0, "average"},
        Case{BotSkillLevel::Average, 120.0, "average"}}) {
    const nlohmann::json run = play(c.skill, c.fps);
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.fps) + " fps");
    EXPECT_EQ(run["bot_skill"], c.name);
    ASSERT_GE(run["levels"].size(), 1u) << run.dump(2);
    const nlohmann::json& first = run["levels"][0];
    EXPECT_EQ(first["result"], "won") << first.dump(2);
    ASSERT_GE(first["stands"].size(), 1u) << first.dump(2);
    EXPECT_TRUE(first["stands"][0]["cleared"].get<bool>());
    // A winnable stand is never held as long as a player would give up on.
    EXPECT_LT(first["stands"][0]["seconds"].get<double>(), 45.0);
    EXPECT_GE(first["stands"][0]["kills"].get<int>(), 1);
  }
}

// The first levels played by the bot, recorded as a player hears them: the run's record
// holds every sound of a firearms fight, and the recording never reaches full scale.
TEST_F(GameRunTest, AnAutoplayedFightIsHeardAndNeverClips) {
  Options options = Headless(300.0);
  options.autoplay = true;
  options.audioOut = folder_ / "fight.wav";
  ASSERT_EQ(Run(options), kExitOk) << err_.str();
  const nlohmann::json played = Summary()["sounds_played"];
  for (const char* clip : {"zombie_groan_1", "zombie_groan_2", "zombie_groan_3", "zombie_hit",
                           "zombie_death", "limb_tear", "body_fall", "barrel_explosion",
                           "wood_break", "metal_break", "pistol_shot", "music_level"})
    EXPECT_GT(played.value(clip, 0), 0) << clip << " in " << played.dump();
  EXPECT_GE(played.value("zombie_death", 0), Summary()["enemies_killed"].get<int>());

  engine::Result<engine::AudioClip> recorded = engine::ReadAudioFile(folder_ / "fight.wav");
  ASSERT_TRUE(recorded) << recorded.error();
  int clipped = 0;
  float loudest = 0.0f;
  for (float sample : recorded.value().samples) {
    clipped += std::fabs(sample) >= 32767.0f / 32768.0f;
    loudest = std::max(loudest, std::fabs(sample));
  }
  EXPECT_EQ(clipped, 0);
  EXPECT_GT(loudest, 0.3f) << "the fight is heard";
}

// The same flags over a fresh data folder give the same game, event for event.
TEST_F(GameRunTest, TwoRunsWithTheSameSeedWriteTheSameSummaryAndAnalytics) {
  auto play = [&](const std::string& folder) {
    Options options = Headless(150.0);
    options.autoplay = true;
    options.dataDir = (folder_ / folder).string();
    EXPECT_EQ(Run(options), kExitOk) << err_.str();
    engine::Result<std::string> analytics = engine::ReadFile(folder_ / folder / "analytics.jsonl");
    EXPECT_TRUE(analytics) << analytics.error();
    return std::make_pair(Summary(), analytics ? analytics.value() : std::string());
  };
  const auto first = play("first");
  const std::string firstOut = out_.str();
  const auto second = play("second");
  EXPECT_GE(first.first["levels_won"].get<int>(), 1);
  EXPECT_GT(first.first["enemies_killed"].get<int>(), 0);
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_EQ(firstOut, out_.str());
}

TEST_F(GameRunTest, AScriptTapWithNothingToTapEndsTheRunNamingItsLine) {
  Options options = Headless(20.0);
  options.script = WriteScript(
      "{\"t\": 5, \"tap\": \"ButtonStartLevel\"}\n"
      "{\"t\": 6, \"tap\": \"ButtonRestart\"}\n");
  EXPECT_EQ(Run(options), kExitRunFailed);
  EXPECT_NE(err_.str().find("play.jsonl:2: no active element \"ButtonRestart\""), std::string::npos)
      << err_.str();
  // The run still ended as a quit does: the summary is there, at the frame that failed.
  const nlohmann::json summary = Summary();
  EXPECT_NEAR(summary["game_time"].get<double>(), 6.0, 0.02);
  EXPECT_EQ(summary["levels_started"], 1);
}

TEST_F(GameRunTest, AMalformedScriptStopsTheRunBeforeItStarts) {
  Options options = Headless(20.0);
  options.script = WriteScript("{\"t\": 5, \"tap\": \"ButtonStartLevel\"}\n{\"t\": 6, \"x\": 1}\n");
  EXPECT_EQ(Run(options), kExitBadInput);
  EXPECT_NE(err_.str().find("play.jsonl:2: field \"type\""), std::string::npos) << err_.str();
  EXPECT_FALSE(std::filesystem::exists(folder_ / "summary.json"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data")) << "nothing was started or saved";
}

#if GRAVERUN_HAS_WINDOW

struct Picture {
  int width = 0;
  int height = 0;
  std::set<uint32_t> colours;
};

Picture ReadPicture(const std::filesystem::path& file) {
  Picture picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
  if (!pixels) {
    ADD_FAILURE() << file << ": " << stbi_failure_reason();
    return picture;
  }
  const auto* words = reinterpret_cast<const uint32_t*>(pixels);
  for (int i = 0; i < picture.width * picture.height; ++i)
    picture.colours.insert(words[i]);
  stbi_image_free(pixels);
  return picture;
}

// Whether an offscreen GL context can be made here (the error when not). The graphics driver
// stays loaded afterwards, so its allocations stay reachable for the leak checker.
std::optional<std::string> OffscreenRenderingMissing() {
  engine::WindowOptions probe;
  probe.offscreen = true;
  engine::Result<std::unique_ptr<engine::Window>> window = engine::Window::Open(probe);
  if (!window) return window.error();
  engine::testing::KeepGraphicsDriversLoaded();
  return std::nullopt;
}

TEST_F(GameRunTest, ScreenshotsOfTheMainScreenAndALevelAreRenderedAtTheScreenSize) {
  if (auto missing = OffscreenRenderingMissing()) GTEST_SKIP() << "no offscreen GL: " << *missing;
  Options options = Headless(20.0);
  options.autoplay = true;
  options.width = 360;
  options.height = 640;
  const auto mainScreen = folder_ / "main.png";
  const auto inLevel = folder_ / "level.png";
  options.screenshots = {{mainScreen, 2.5}, {inLevel, 15.0}};
  ASSERT_EQ(Run(options), kExitOk) << err_.str();
  ASSERT_NE(out_.str().find("level started"), std::string::npos) << "not in a level at 15 s";

  for (const auto& file : {mainScreen, inLevel}) {
    SCOPED_TRACE(file.filename().string());
    const Picture picture = ReadPicture(file);
    EXPECT_EQ(picture.width, 360);
    EXPECT_EQ(picture.height, 640);
    EXPECT_GE(picture.colours.size(), 32u) << "a nearly uniform frame";
  }
}

TEST_F(GameRunTest, AScreenshotAfterTheRunsEndIsAFailure) {
  if (auto missing = OffscreenRenderingMissing()) GTEST_SKIP() << "no offscreen GL: " << *missing;
  Options options = Headless(1.0);
  options.screenshots = {{folder_ / "late.png", 5.0}};
  EXPECT_EQ(Run(options), kExitRunFailed);
  EXPECT_NE(err_.str().find("late.png was not taken"), std::string::npos) << err_.str();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "summary.json"));
}

#endif

}  // namespace
}  // namespace app
