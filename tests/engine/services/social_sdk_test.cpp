/*
 * Runs the social SDK against a temporary folder and checks both the events it keeps in memory and
 * the JSON lines it writes. Initialize has to succeed before anything is logged; after that each
 * event shows up in the list and in the file without a flush. The completion callback runs in
 * either outcome, so isInitialized is what tells success from failure.
 */
#include "engine/services/social_sdk.h"

#include <gtest/gtest.h>

#include "services_test_support.h"

namespace engine::testing {
namespace {

struct SocialSdkTest : ::testing::Test {
  // Declared before the SDK, so the folder exists when the SDK is built and is removed only after
  // it is gone.
  TempFolder folder;
  SocialSdk sdk{folder.path()};
  std::filesystem::path file = folder / "social.jsonl";
};

TEST_F(SocialSdkTest, OnlyTheLatestEventsStayInMemory) {
  sdk.Initialize(nullptr, nullptr);
  const int logged = static_cast<int>(SocialSdk::kKeptEvents) + 10;
  for (int i = 0; i < logged; ++i)
    sdk.LogAppEvent("level", std::nullopt, {{"n", i}});
  ASSERT_EQ(sdk.events().size(), SocialSdk::kKeptEvents);
  // The parameter carries the loop index, so the last entry proves that the oldest events were
  // dropped and not the newest.
  EXPECT_EQ(std::get<int32_t>(sdk.events().back().params[0].value), logged - 1);
}

TEST_F(SocialSdkTest, InitialisesAndWritesActivationAndEventsAtOnce) {
  EXPECT_FALSE(sdk.isInitialized());
  int completions = 0;
  sdk.Initialize([&] { ++completions; }, nullptr);
  // The callback has run by the time Initialize returns; no frame or wait is needed.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(sdk.isInitialized());
  sdk.LogAppActivation();
  EXPECT_EQ(ReadText(file), "{\"event\": \"activate_app\", \"params\": {}}\n");
  sdk.LogAppEvent("fb_mobile_tutorial_completion", std::nullopt,
                  {{"fb_content_id", "tutorial_step_1"},
                   {"fb_description", "First step in the tutorial, clicking the first button!"},
                   {"fb_success", "1"}});
  sdk.LogAppEvent("purchase", 1.5f, {{"count", 2}});
  // valueToSum is left out when no value was given. Parameters keep their type: the string "1"
  // stays quoted, the integer 2 does not.
  EXPECT_EQ(ReadText(file),
            "{\"event\": \"activate_app\", \"params\": {}}\n"
            "{\"event\": \"fb_mobile_tutorial_completion\", \"params\": {\"fb_content_id\": "
            "\"tutorial_step_1\", \"fb_description\": \"First step in the tutorial, clicking the "
            "first button!\", \"fb_success\": \"1\"}}\n"
            "{\"event\": \"purchase\", \"valueToSum\": 1.5, \"params\": {\"count\": 2}}\n");
  // The activation counts as an event too, which puts the purchase at index 2.
  ASSERT_EQ(sdk.events().size(), 3u);
  EXPECT_EQ(sdk.events()[2].valueToSum, 1.5f);
}

TEST_F(SocialSdkTest, AFailedInitialisationStillCompletesAndRefusesLogging) {
  LogCapture log;
  // Must be set before Initialize, which decides the outcome.
  sdk.SetInitializationFails(true);
  bool completed = false;
  sdk.Initialize([&] { completed = true; }, nullptr);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(sdk.isInitialized());
  sdk.LogAppActivation();
  sdk.LogAppEvent("anything", std::nullopt, {});
  EXPECT_TRUE(sdk.events().empty());
  // Refused events leave no trace on disk, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "before the SDK was initialised"));
}

TEST_F(SocialSdkTest, HideHandlerHearsTheGameCoveredAndShownAgain) {
  std::vector<bool> shown;
  sdk.Initialize(nullptr, [&](bool isGameShown) { shown.push_back(isGameShown); });
  sdk.SetGameShown(false);
  sdk.SetGameShown(true);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine::testing
