// Built twice: into test_core against the shipped log, and into test_core_dev_log with
// GRAVERUN_DEV_LOG set, where the lines reach the engine's log sink.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/InfoDebug.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace BaseCore {
namespace {

#if GRAVERUN_DEV_LOG
constexpr bool kDevLog = true;
#else
constexpr bool kDevLog = false;
#endif

using Line = std::pair<engine::LogLevel, std::string>;

// The log switch, the event lists and the log sink are global state, so the fixture resets them on
// both sides of a test. The sink captures this fixture, so TearDown has to remove it before the
// fixture and its lines are destroyed.
struct DebugLogTest : ::testing::Test {
  void SetUp() override {
    InfoDebug::IsEnable = true;
    Events::ResetAll();
    engine::SetLogSink([this](engine::LogLevel level, std::string_view message) {
      // The message arrives as a view, so it is copied into an owned string that stays valid after
      // the sink call returns.
      lines.emplace_back(level, std::string(message));
    });
  }
  void TearDown() override {
    engine::ResetLogSink();
    Events::ResetAll();
    InfoDebug::IsEnable = true;
  }
  // What a development build writes; nothing in the shipped game.
  std::vector<Line> Expected(std::vector<Line> devLines) const {
    // Lets one test body serve both builds: without the development log the same comparison
    // demands that no line at all was written.
    return kDevLog ? devLines : std::vector<Line>{};
  }

  std::vector<Line> lines;
};

TEST(ColorizeTest, WrapsTheTextInColourAndOptionalBoldTags) {
  struct Case {
    std::string text;
    InfoDebug::ColorType color;
    bool bold;
    std::string expected;
  };
  const Case cases[] = {
      {"First start game", InfoDebug::ColorType::cyan, false,
       "<color=cyan>First start game</color>"},
      {"x", InfoDebug::ColorType::yellow, true, "<color=yellow><b>x</b></color>"},
      {"", InfoDebug::ColorType::green, false, "<color=green></color>"},
      {"Что-то пошло не так!", InfoDebug::ColorType::grey, true,
       "<color=grey><b>Что-то пошло не так!</b></color>"},
  };
  // Colorize only builds a string, so the tags are expected in both builds and no sink is needed.
  for (const Case& c : cases)
    EXPECT_EQ(InfoDebug::Colorize(c.text, c.color, c.bold), c.expected) << c.text;
}

TEST_F(DebugLogTest, LogCallsWriteColouredLinesOnlyInADevelopmentBuild) {
  InfoDebug::Log("Initialization completed", InfoDebug::ColorType::cyan);
  InfoDebug::LogBold("Settings clear prefs", InfoDebug::ColorType::grey);
  InfoDebug::LogError("broken", true);
  InfoDebug::LogError("plain");
  EXPECT_EQ(lines, Expected({
                       {engine::LogLevel::Info, "<color=cyan>Initialization completed</color>"},
                       {engine::LogLevel::Info, "<color=grey><b>Settings clear prefs</b></color>"},
                       {engine::LogLevel::Error, "<color=red><b>broken</b></color>"},
                       {engine::LogLevel::Error, "<color=red>plain</color>"},
                   }));
}

TEST_F(DebugLogTest, SwitchedOffLogWritesNothing) {
  InfoDebug::IsEnable = false;
  InfoDebug::Log("a", InfoDebug::ColorType::yellow);
  InfoDebug::LogBold("b", InfoDebug::ColorType::yellow);
  InfoDebug::LogError("c");
  // Compared with an empty list directly, not through Expected, because the switch must silence a
  // development build too.
  EXPECT_TRUE(lines.empty());
}

TEST_F(DebugLogTest, PlayerDeadLogsTheGameTimeAfterEveryListenerRan) {
  // The starting value 99 cannot be mistaken for a result: if the listener never ran, the check
  // for 0 below would fail.
  size_t linesWhenListenerRan = 99;
  int listener = 0;
  Events::PlayerDead.Subscribe(&listener, [&] { linesWhenListenerRan = lines.size(); });

  engine::Clock clock;
  // A quarter is exact in binary, so the logged time reads 0.25 with no rounding digits.
  clock.BeginFrame(0.25f);
  Events::PlayerDead(clock);

  EXPECT_EQ(linesWhenListenerRan, 0u);
  EXPECT_EQ(lines,
            Expected({{engine::LogLevel::Info, "<color=grey>Игрок умер - > time:0.25</color>"}}));
}

}  // namespace
}  // namespace BaseCore
