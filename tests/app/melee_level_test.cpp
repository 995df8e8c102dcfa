#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRun.h"
#include "engine/storage/atomic_file.h"
#include "support/temp_folder.h"

namespace app {
namespace {

// The first stand of the melee level (the catalogue's fourth level), played headless through
// timed pointer input as a person's finger gives it: the zombies run in and strike, and only
// the blade moved by the pointer cuts them down.
class MeleeLevelTest : public ::testing::Test {
 protected:
  static constexpr double kStandSeconds = 50.0;

  void SetUp() override {
    // A first run makes the save; then the player has won the first three levels.
    Options first = Headless(1.0);
    ASSERT_EQ(Run(first), 0) << err_.str();
    const std::filesystem::path prefs = folder_ / "data" / "prefs.json";
    engine::Result<std::string> text = engine::ReadFile(prefs);
    ASSERT_TRUE(text) << text.error();
    nlohmann::json saved = nlohmann::json::parse(text.value());
    saved["Level"] = {{"int", 3}};
    saved["level_number"] = {{"int", 3}};
    saved["Tutorial"] = {{"int", 1}};
    std::ofstream(prefs) << saved.dump();
  }
  Options Headless(double seconds) const {
    Options options;
    options.headless = true;
    options.seconds = seconds;
    options.seed = 3;
    options.dataDir = (folder_ / "data").string();
    options.assetsDir = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets";
    options.summary = folder_ / "summary.json";
    return options;
  }
  // Starts the level, then from `swipeFrom` keeps the finger down stroking to and fro across the
  // middle of the view, where the zombies come at the blade, about as fast as a swiping thumb.
  std::filesystem::path Script(bool swipe) const {
    std::ostringstream script;
    script << "{\"t\": 3.5, \"tap\": \"ButtonStartLevel\"}\n";
    if (swipe) {
      constexpr double kFrom = 8.0, kStep = 0.02, kSpeed = 1100.0, kHalfStroke = 80.0;
      script << "{\"t\": " << kFrom << ", \"type\": \"down\", \"x\": 270, \"y\": 360}\n";
      for (double t = kFrom + kStep; t < kStandSeconds; t += kStep) {
        const double phase = std::fmod(t * kSpeed / (2.0 * kHalfStroke), 2.0);
        const double x =
            270.0 - kHalfStroke + 2.0 * kHalfStroke * (phase < 1.0 ? phase : 2.0 - phase);
        const double y = 360.0 + 40.0 * std::sin(t * 0.7);
        script << "{\"t\": " << t << ", \"type\": \"move\", \"x\": " << x << ", \"y\": " << y
               << "}\n";
      }
    }
    const std::filesystem::path file = folder_ / "play.jsonl";
    std::ofstream(file) << script.str();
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

  testsupport::TempFolder folder_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(MeleeLevelTest, APlayerWhoKeepsSwipingCutsDownTheFirstStand) {
  Options options = Headless(kStandSeconds);
  options.script = Script(true);
  ASSERT_EQ(Run(options), 0) << err_.str();
  ASSERT_NE(out_.str().find("level started: Level 04"), std::string::npos) << out_.str();
  const nlohmann::json summary = Summary();
  EXPECT_EQ(summary["levels_lost"], 0);
  EXPECT_GE(summary["enemies_killed"], 3);
  EXPECT_GT(summary["player_health"], 0);
}

TEST_F(MeleeLevelTest, APlayerWhoNeverSwipesIsOverrunAtTheFirstStand) {
  Options options = Headless(kStandSeconds);
  options.script = Script(false);
  ASSERT_EQ(Run(options), 0) << err_.str();
  ASSERT_NE(out_.str().find("level started: Level 04"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("level finished: Level 04 lost"), std::string::npos) << out_.str();
  const nlohmann::json summary = Summary();
  EXPECT_EQ(summary["levels_lost"], 1);
  EXPECT_EQ(summary["enemies_killed"], 0);
}

}  // namespace
}  // namespace app
