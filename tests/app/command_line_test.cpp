/*
 * Checks how a command line becomes options or an error message. The tables hold whole lines as
 * text; Parse splits each into arguments and hands them to ParseCommandLine, and the result is
 * checked either through the options and the values derived from them, such as the frame budget
 * and the scene file, or through a part of the error. The last test skips parsing and sets the
 * options and the process environment directly.
 */
#include "app/CommandLine.h"

#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace app {
namespace {

// Splits at spaces and knows no quoting. Runs of spaces give no empty arguments, so an empty value
// can be written only with an equals sign, as in "--scene=".
engine::Result<Options> Parse(const std::string& line) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start < line.size()) {
    const size_t space = line.find(' ', start);
    const size_t end = space == std::string::npos ? line.size() : space;
    if (end > start) args.push_back(line.substr(start, end - start));
    // Steps over the space. After the last argument this passes the size and ends the loop:
    // "--frames 120" is cut at 8, goes on from 9, ends at 12 and leaves start at 13.
    start = end + 1;
  }
  return ParseCommandLine(args);
}

TEST(CommandLineTest, DefaultsWithoutFlags) {
  engine::Result<Options> parsed = Parse("");
  ASSERT_TRUE(parsed) << parsed.error();
  const Options& options = parsed.value();
  EXPECT_FALSE(options.headless);
  EXPECT_FALSE(options.autoplay);
  EXPECT_EQ(options.fps, 60.0);
  EXPECT_EQ(options.width, 540);
  EXPECT_EQ(options.height, 960);
  // These are optional values, so this tests that none was given, not that one is zero.
  EXPECT_FALSE(options.frames || options.seconds || options.seed || options.dataDir);
  EXPECT_FALSE(FrameBudget(options)) << "a run without frames or seconds has no end";
  EXPECT_EQ(options.botSkill, BotSkillLevel::Average);
}

TEST(CommandLineTest, GoodCommandLines) {
  struct Case {
    std::string line;
    std::function<void(const Options&)> check;
  };
  // Both spellings, "--flag value" and "--flag=value", are covered. A budget is seconds times
  // frames per second: 600 at 30 gives 18000, and 1.0 at 60 gives exactly 60 with no extra frame.
  // A fraction still gets its frame: 0.01 s at 60 is 0.6 and becomes 1, and 3 s at 0.5 is 1.5 and
  // becomes 2. A budget of 0 is a real limit, unlike the empty budget of a run without an end. The
  // seed is the largest unsigned 64-bit number, which a signed or floating-point parse would lose.
  const std::vector<Case> cases = {
      {"--headless --frames 120",
       [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(FrameBudget(o), 120);
       }},
      {"--frames=0", [](const Options& o) { EXPECT_EQ(FrameBudget(o), 0); }},
      {"--seconds 600 --fps 30", [](const Options& o) { EXPECT_EQ(FrameBudget(o), 18000); }},
      {"--seconds 1.0", [](const Options& o) { EXPECT_EQ(FrameBudget(o), 60); }},
      {"--seconds 0.01", [](const Options& o) { EXPECT_EQ(FrameBudget(o), 1); }},
      {"--fps 0.5 --seconds 3", [](const Options& o) { EXPECT_EQ(FrameBudget(o), 2); }},
      {"--width 64 --height 8192",
       [](const Options& o) {
         // Both ends of the allowed range are themselves valid; their neighbours 63 and 8193 are
         // among the bad lines.
         EXPECT_EQ(o.width, 64);
         EXPECT_EQ(o.height, 8192);
       }},
      {"--safe-insets 47,0,34,0",
       [](const Options& o) {
         // The extra parentheses keep the commas inside the braces from being read as separate
         // macro arguments.
         EXPECT_EQ(o.safeInsets,
                   (engine::SafeInsets{.left = 0, .top = 47, .right = 0, .bottom = 34}));
       }},
      {"--safe-insets=0,25,20,40",
       [](const Options& o) {
         // Four different values pin the order down: top, right, bottom, left. The case before has
         // zero on both sides and could not tell left from right.
         EXPECT_EQ(o.safeInsets,
                   (engine::SafeInsets{.left = 40, .top = 0, .right = 25, .bottom = 20}));
       }},
      {"--seed 18446744073709551615",
       [](const Options& o) { EXPECT_EQ(o.seed, 18446744073709551615ull); }},
      {"--headless --audio-out=run.wav",
       [](const Options& o) { EXPECT_EQ(o.audioOut, "run.wav"); }},
      {"--data-dir /tmp/x --assets=/tmp/a --script s.jsonl --summary out.json --autoplay",
       [](const Options& o) {
         EXPECT_EQ(o.dataDir, "/tmp/x");
         EXPECT_EQ(o.assetsDir, "/tmp/a");
         EXPECT_EQ(o.script, "s.jsonl");
         EXPECT_EQ(o.summary, "out.json");
         EXPECT_TRUE(o.autoplay);
       }},
      {"--screenshot a.png --at 3 --screenshot b.png --at 0.5",
       [](const Options& o) {
         // A failed assertion leaves only this lambda, which is enough to guard the indexing
         // below. Each time belongs to the screenshot named before it, and the list keeps the
         // order given, not the order in time.
         ASSERT_EQ(o.screenshots.size(), 2u);
         EXPECT_EQ(o.screenshots[0].file, "a.png");
         EXPECT_EQ(o.screenshots[0].at, 3.0);
         EXPECT_EQ(o.screenshots[1].file, "b.png");
         EXPECT_EQ(o.screenshots[1].at, 0.5);
       }},
      {"--help --frames 5", [](const Options& o) { EXPECT_TRUE(o.help); }},
      {"--autoplay --bot-skill novice",
       [](const Options& o) { EXPECT_EQ(o.botSkill, BotSkillLevel::Novice); }},
      {"--bot-skill=expert",
       [](const Options& o) { EXPECT_EQ(o.botSkill, BotSkillLevel::Expert); }},
      {"--bot-skill average",
       [](const Options& o) { EXPECT_EQ(o.botSkill, BotSkillLevel::Average); }},
      {"--headless", [](const Options& o) { EXPECT_EQ(SceneFile(o), "scenes/game.json"); }},
      {"--scene zombie_lab",
       [](const Options& o) {
         EXPECT_EQ(o.scene, "zombie_lab");
         EXPECT_EQ(SceneFile(o), "scenes/zombie_lab.json");
       }},
  };
  for (const Case& c : cases) {
    engine::Result<Options> parsed = Parse(c.line);
    ASSERT_TRUE(parsed) << c.line << ": " << parsed.error();
    // Names the command line in failures raised inside the check, which does not know it.
    SCOPED_TRACE(c.line);
    c.check(parsed.value());
  }
}

TEST(CommandLineTest, BadCommandLinesNameTheFlag) {
  struct Case {
    std::string line;
    std::string error;  // a part of the message
  };
  // Each line should fail for the reason named, so its other flags are valid: the empty audio file
  // name comes with --headless, or the headless rule could answer first. Insets fail once they use
  // up a side: 500 + 460 is the whole height of 960, and 50 + 50 the whole width of 100. At 1e300
  // frames per second the frame time of 1e-300 is too small for a float and becomes 0; at 1e-300
  // it overflows to infinity. 1e17 s at 1000 frames per second is 1e20 frames, beyond 64 bits.
  const std::vector<Case> cases = {
      {"--fly", "unknown flag --fly"},
      {"--fly=3", "unknown flag --fly"},
      {"level1", "unexpected argument 'level1'"},
      {"--frames", "--frames needs a value"},
      {"--frames ten", "--frames: 'ten' is not a whole number"},
      {"--frames -1", "--frames: '-1' is negative"},
      {"--frames 1.5", "--frames: '1.5' is not a whole number"},
      {"--frames 3 --frames 4", "--frames is given more than once"},
      {"--seconds -2", "--seconds: '-2' is negative"},
      {"--seconds nan", "--seconds: 'nan' is not a number of seconds"},
      {"--seconds 5 --frames 10", "--frames and --seconds cannot both be given"},
      {"--fps 0", "--fps: '0' must be above 0"},
      {"--fps -60", "--fps: '-60' must be above 0"},
      {"--fps fast", "--fps: 'fast' is not a number"},
      {"--width 63", "--width: '63' is outside 64..8192"},
      {"--height 8193", "--height: '8193' is outside 64..8192"},
      {"--width wide", "--width: 'wide' is not a whole number"},
      {"--seed -4", "--seed: '-4' is not a whole number from 0"},
      {"--safe-insets 47,0,34", "--safe-insets: '47,0,34' is not four pixel counts"},
      {"--safe-insets 47,0,34,0,1", "--safe-insets: '47,0,34,0,1' is not four pixel counts"},
      {"--safe-insets 47,,34,0", "--safe-insets: '' is not a whole number"},
      {"--safe-insets 47,-1,34,0", "--safe-insets: '-1' is negative"},
      {"--safe-insets 500,0,460,0", "--safe-insets: the insets leave nothing of the 540x960"},
      {"--width 100 --safe-insets 0,50,0,50",
       "--safe-insets: the insets leave nothing of the 100x960"},
      {"--audio-out run.wav", "--audio-out records a headless run only"},
      {"--headless --audio-out=", "--audio-out: the file name is empty"},
      {"--at 3", "--at 3 has no --screenshot of its own before it"},
      {"--screenshot a.png --at 1 --at 2", "--at 2 has no --screenshot of its own"},
      {"--screenshot a.png", "--screenshot a.png has no --at"},
      {"--screenshot a.png --screenshot b.png --at 1", "--screenshot a.png has no --at"},
      {"--screenshot a.png --at -1", "--at: '-1' is negative"},
      {"--headless=yes", "--headless takes no value"},
      {"--script=", "--script: the file name is empty"},
      {"--scene", "--scene needs a value"},
      {"--scene=", "--scene: '' is not a scene name"},
      {"--scene ../settings/settings", "--scene: '../settings/settings' is not a scene name"},
      {"--scene a --scene b", "--scene is given more than once"},
      {"--bot-skill pro", "--bot-skill: 'pro' is not a skill (novice, average or expert)"},
      {"--bot-skill Expert", "--bot-skill: 'Expert' is not a skill"},
      {"--bot-skill", "--bot-skill needs a value"},
      {"--bot-skill novice --bot-skill expert", "--bot-skill is given more than once"},
      // The frame time is a float step of the game clock and the frame count 64 bits.
      {"--fps 1e300", "--fps: '1e+300' gives a frame time of 0"},
      {"--fps 1e-300", "--fps: '1e-300' gives a frame time of infinity"},
      {"--seconds 1e300", "--seconds: '1e+300 s at 60 frames per second' is more frames"},
      {"--seconds 1e17 --fps 1000", "is more frames than a run can count"},
  };
  for (const Case& c : cases) {
    engine::Result<Options> parsed = Parse(c.line);
    // Must stop the test here, as an accepted line has no error to search below.
    ASSERT_FALSE(parsed) << c.line << " was accepted";
    // Only a part has to match, so the message may say more than the table does.
    EXPECT_NE(parsed.error().find(c.error), std::string::npos)
        << c.line << " gave: " << parsed.error();
  }
}

TEST(CommandLineTest, AssetsFolderComesFromTheFlagThenTheEnvironmentThenTheSourceTree) {
  Options options;
  // A value inherited from the shell would hide the fallback to the source tree.
  unsetenv("GRAVERUN_ASSETS_DIR");
  EXPECT_EQ(ResolveAssetsFolder(options), std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets");
  setenv("GRAVERUN_ASSETS_DIR", "/elsewhere/assets", 1);
  EXPECT_EQ(ResolveAssetsFolder(options), "/elsewhere/assets");
  // The variable is still set here, so this shows that the flag wins over it.
  options.assetsDir = "/flag/assets";
  EXPECT_EQ(ResolveAssetsFolder(options), "/flag/assets");
  // The environment belongs to the whole process, so a value left behind would reach later tests.
  unsetenv("GRAVERUN_ASSETS_DIR");
}

}  // namespace
}  // namespace app
