/*
 * Reports events to an analytics recorder and compares the JSON lines it appends to
 * analytics.jsonl in a temporary folder. Lines stay buffered until Flush or the end of the
 * recorder's life, so tests flush or close it before reading the file. The list in memory is
 * separate from those lines and holds only the latest events. Failed writes, unusual text and
 * events without a name are covered as well.
 */
#include "engine/services/analytics_sdk.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "services_test_support.h"

namespace engine::testing {
namespace {

struct AnalyticsSdkTest : ::testing::Test {
  TempFolder folder;
  // Built from folder, so it has to be declared after it.
  std::filesystem::path file = folder / "analytics.jsonl";
};

TEST_F(AnalyticsSdkTest, WritesOneLinePerEventWithParametersInTheirOrder) {
  AnalyticsSdk sdk(folder.path());
  sdk.ReportEvent("level_start", {{"level_name", "Level_03"},
                                  {"level_number", 3},
                                  {"level_count", 12},
                                  {"level_loop", 0},
                                  {"level_type", "normal"},
                                  {"level_weapon", "Shotgun"}});
  sdk.ReportEvent("weapons_up", {{"weapon", "Pistol"}, {"level_weapon", 1}, {"coins", -5}});
  sdk.ReportEvent("empty", {});
  ASSERT_TRUE(sdk.Flush());
  EXPECT_EQ(ReadText(file),
            "{\"event\": \"level_start\", \"params\": {\"level_name\": \"Level_03\", "
            "\"level_number\": 3, \"level_count\": 12, \"level_loop\": 0, \"level_type\": "
            "\"normal\", \"level_weapon\": \"Shotgun\"}}\n"
            "{\"event\": \"weapons_up\", \"params\": {\"weapon\": \"Pistol\", \"level_weapon\": "
            "1, \"coins\": -5}}\n"
            "{\"event\": \"empty\", \"params\": {}}\n");
  // The next check indexes the list, so a wrong size has to end the test here.
  ASSERT_EQ(sdk.events().size(), 3u);
  EXPECT_EQ(
      sdk.events()[1],
      (AnalyticsEvent{"weapons_up", {{"weapon", "Pistol"}, {"level_weapon", 1}, {"coins", -5}}}));
}

TEST_F(AnalyticsSdkTest, LinesWaitForAFlushAndAppendToEarlierRuns) {
  WriteText(file, "{\"event\": \"earlier\", \"params\": {}}\n");
  {
    AnalyticsSdk sdk(folder.path());
    sdk.ReportEvent("video_ads_available", {{"ad_type", "rewarded"}, {"connection", 1}});
    // The event is reported but not flushed, so the file still holds just the line of the earlier
    // run.
    EXPECT_EQ(ReadText(file), "{\"event\": \"earlier\", \"params\": {}}\n");
    EXPECT_EQ(sdk.bufferedCount(), 1u);
    sdk.Flush();
    sdk.ReportEvent("fps_level", {{"min_fps", 30}});
  }  // the rest goes out when the SDK closes
  EXPECT_EQ(ReadText(file),
            "{\"event\": \"earlier\", \"params\": {}}\n"
            "{\"event\": \"video_ads_available\", \"params\": {\"ad_type\": \"rewarded\", "
            "\"connection\": 1}}\n"
            "{\"event\": \"fps_level\", \"params\": {\"min_fps\": 30}}\n");
}

// A long run reports events without end; memory keeps only the latest, the file keeps them all.
TEST_F(AnalyticsSdkTest, OnlyTheLatestEventsStayInMemory) {
  AnalyticsSdk sdk(folder.path());
  // Three times the limit, with level_count numbering the events. For a limit of K, memory should
  // end with 2K to 3K - 1, while the file gets 3K lines.
  const int reported = static_cast<int>(AnalyticsSdk::kKeptEvents) * 3;
  for (int i = 0; i < reported; ++i)
    sdk.ReportEvent("level_start", {{"level_count", i}});
  ASSERT_EQ(sdk.events().size(), AnalyticsSdk::kKeptEvents);
  EXPECT_EQ(std::get<int32_t>(sdk.events().back().params[0].value), reported - 1);
  EXPECT_EQ(std::get<int32_t>(sdk.events().front().params[0].value),
            reported - static_cast<int>(AnalyticsSdk::kKeptEvents));
  ASSERT_TRUE(sdk.Flush());
  const std::string text = ReadText(file);
  // Each event ends with one newline and line breaks inside text are escaped, so counting newlines
  // counts events.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), reported);
}

TEST_F(AnalyticsSdkTest, EscapesTextAndKeepsOneEntryPerKey) {
  AnalyticsSdk sdk(folder.path());
  // level_name is given twice: the later value wins but keeps the place of the first. The byte
  // 0xff is not valid UTF-8 and is written as the replacement character U+FFFD, so the line
  // remains valid JSON.
  sdk.ReportEvent("level_finish", {{"level_name", "Level_01"},
                                   {"note", "Quote \" and \\ and\nnewline"},
                                   {"result", "lose"},
                                   {"level_name", "爆头"},
                                   {"bad", std::string("\xff")}});
  sdk.Flush();
  EXPECT_EQ(ReadText(file),
            "{\"event\": \"level_finish\", \"params\": {\"level_name\": \"爆头\", \"note\": "
            "\"Quote \\\" and \\\\ and\\nnewline\", \"result\": \"lose\", \"bad\": "
            "\"\xEF\xBF\xBD\"}}\n");
}

TEST_F(AnalyticsSdkTest, UnnamedEventsAreDropped) {
  LogCapture log;
  AnalyticsSdk sdk(folder.path());
  sdk.ReportEvent("", {{"a", 1}});
  EXPECT_TRUE(sdk.events().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "without a name"));
}

TEST_F(AnalyticsSdkTest, AFailedWriteIsLoggedAndNothingIsLost) {
  LogCapture log;
  // The folder does not exist yet, which makes the first write fail.
  const std::filesystem::path missing = folder / "not-yet";
  AnalyticsSdk sdk(missing);
  sdk.ReportEvent("level_start", {{"level_number", 1}});
  EXPECT_FALSE(sdk.Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Error, (missing / "analytics.jsonl").string()));
  sdk.ReportEvent("level_finish", {{"level_number", 1}});
  std::filesystem::create_directory(missing);
  // The line from the failed flush was kept, so this one writes both events in the order they were
  // reported.
  EXPECT_TRUE(sdk.Flush());
  EXPECT_EQ(ReadText(missing / "analytics.jsonl"),
            "{\"event\": \"level_start\", \"params\": {\"level_number\": 1}}\n"
            "{\"event\": \"level_finish\", \"params\": {\"level_number\": 1}}\n");
}

TEST_F(AnalyticsSdkTest, NetworkIsReachableUnlessSetOtherwise) {
  AnalyticsSdk sdk(folder.path());
  EXPECT_TRUE(sdk.isNetworkReachable());
  // Reachability is a switch set by the caller, so offline behaviour can be tried without touching
  // the real network.
  sdk.SetNetworkReachable(false);
  EXPECT_FALSE(sdk.isNetworkReachable());
}

}  // namespace
}  // namespace engine::testing
