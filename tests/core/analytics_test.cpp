/*
 * Checks the exact text of the analytics events that the game sends, and how FacebookManager
 * starts the social SDK and follows it. Both SDKs record what they receive, so a test makes its
 * calls and compares the recorded lines, including the order of their parameters. The manager does
 * its start-up work as soon as it is added to an object, so the social SDK's state has to be
 * arranged before Create.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/analytics/Analytics.h"
#include "core/analytics/FacebookManager.h"
#include "engine/core/bound_event.h"
#include "engine/services/social_sdk.h"
#include "game/GameController.h"
#include "tests/core/game_test_support.h"

namespace BaseCore {
namespace {

using testing::GameStateTest;

class AnalyticsTest : public GameStateTest {};

// The time is cut down to whole seconds, so 59.9 s is sent as 59 and not 60. Progress goes out as
// quoted text while the time is a number, and the expected strings hold both forms.
TEST_F(AnalyticsTest, LevelEventsCarryTheirParametersInOrder) {
  // LevelFinished takes the start time from the controller in Controllers::Game, so that entry is
  // set before the events are sent.
  auto& game = app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  Controllers::Game = &game;
  // The game clock reads 0 here, so the level began 59.9 s ago.
  game.StartLevelTime = -59.9f;

  Analytics::LevelStarted("Level_03", 3, 5, 1, "normal", "Shotgun");
  Analytics::LevelFinished("Level_03", 3, 5, 1, "normal", ResultType::lose, 38);
  Analytics::LevelFinished("Bonus", 2, 6, 2, "bonus", ResultType::win, 100);

  EXPECT_EQ(AnalyticsText(),
            R"({"event": "level_start", "params": {"level_name": "Level_03", "level_number": 3, )"
            R"("level_count": 5, "level_loop": 1, "level_type": "normal", )"
            R"("level_weapon": "Shotgun"}})"
            "\n"
            R"({"event": "level_finish", "params": {"level_name": "Level_03", "level_number": 3, )"
            R"("level_count": 5, "level_loop": 1, "level_type": "normal", "result": "lose", )"
            R"("progress": "38", "time": 59}})"
            "\n"
            R"({"event": "level_finish", "params": {"level_name": "Bonus", "level_number": 2, )"
            R"("level_count": 6, "level_loop": 2, "level_type": "bonus", "result": "win", )"
            R"("progress": "100", "time": 59}})"
            "\n");
}

TEST_F(AnalyticsTest, TimeCountsWholeSecondsOfGameTimeSinceTheLevelStarted) {
  auto& game = app_.scene().CreateObject("Game").AddComponent<Game::GameController>();
  Controllers::Game = &game;
  app_.scene().clock().SetTimeScale(0.5f);
  app_.RunSeconds(4.0f);
  game.StartLevelTime = 0.25f;

  Analytics::LevelFinished("L", 1, 1, 1, "normal", ResultType::win, 100);

  EXPECT_NE(AnalyticsText().find(R"("time": 1}})"), std::string::npos);
}

// Weapon levels go in counted from zero: 0 is sent as 1 and 2 as 3. The parameter level and the
// level number are sent as given.
TEST_F(AnalyticsTest, WeaponEventsSendTheWeaponLevelOneBased) {
  Analytics::WeaponsUpgraded(WeaponType::Shotgun, 0, 1, 0);
  Analytics::WeaponsParamUpgraded(WeaponType::AssaultRifle, 2, ParamType::ACCURACY, 3, 14, 1250);

  EXPECT_EQ(AnalyticsText(),
            R"({"event": "weapons_up", "params": {"weapon": "Shotgun", "level_weapon": 1, )"
            R"("level_number": 1, "coins": 0}})"
            "\n"
            R"({"event": "weapons_param_up", "params": {"weapon": "AssaultRifle", )"
            R"("level_weapon": 3, "param": "ACCURACY", "level_param": 3, "level_number": 14, )"
            R"("coins": 1250}})"
            "\n");
}

// The stage picks the event's name, and the flag picks the ad type: true for interstitial, false
// for rewarded. The connection is read anew for each event, so it turns to 0 once the network is
// gone.
TEST_F(AnalyticsTest, VideoAdsNameTheStageAndTheConnection) {
  Analytics::VideoAds(VideoAdsType::Available, "level_complete", true, "success");
  Analytics::VideoAds(VideoAdsType::Started, "level_complete", true, "started");
  analytics_->SetNetworkReachable(false);
  Analytics::VideoAds(VideoAdsType::Watched, "button_get_money", false, "canceled");
  // A stage outside the enum has no event name, so nothing is sent and the text below ends with
  // the third event.
  Analytics::VideoAds(static_cast<VideoAdsType>(7), "button_get_money", false, "dropped");

  EXPECT_EQ(AnalyticsText(),
            R"({"event": "video_ads_available", "params": {"ad_type": "interstitial", )"
            R"("placement": "level_complete", "result": "success", "connection": 1}})"
            "\n"
            R"({"event": "video_ads_started", "params": {"ad_type": "interstitial", )"
            R"("placement": "level_complete", "result": "started", "connection": 1}})"
            "\n"
            R"({"event": "video_ads_watch", "params": {"ad_type": "rewarded", )"
            R"("placement": "button_get_money", "result": "canceled", "connection": 0}})"
            "\n");
}

// The three rates are passed as lowest, average, highest; different values make a swapped pair
// show up.
TEST_F(AnalyticsTest, FpsLevelCarriesTheThreeGroupedRates) {
  Analytics::FpsLevel("Level_01", 1, 30, 45, 60);
  EXPECT_EQ(AnalyticsText(),
            R"({"event": "fps_level", "params": {"level_name": "Level_01", "level_number": 1, )"
            R"("min_fps": 30, "average_fps": 45, "max_fps": 60}})"
            "\n");
}

// Weapon, ad and frame-rate events wait in the SDK's buffer. A level event sends the whole buffer
// along with itself, which takes the count from 3 to 0. The final total of 6 is three events, a
// level start, one more weapon event and a level finish, so none is lost on the way.
TEST_F(AnalyticsTest, OnlyLevelEventsAreSentAtOnce) {
  Analytics::WeaponsUpgraded(WeaponType::Pistol, 0, 2, 10);
  Analytics::VideoAds(VideoAdsType::Available, "x", false, "not_available");
  Analytics::FpsLevel("L", 1, 1, 2, 3);
  EXPECT_EQ(analytics_->bufferedCount(), 3u);

  Analytics::LevelStarted("L", 1, 1, 1, "normal", "Pistol");
  EXPECT_EQ(analytics_->bufferedCount(), 0u);
  Analytics::WeaponsUpgraded(WeaponType::Pistol, 0, 2, 10);
  Analytics::LevelFinished("L", 1, 1, 1, "normal", ResultType::win, 100);
  EXPECT_EQ(analytics_->bufferedCount(), 0u);
  EXPECT_EQ(analytics_->events().size(), 6u);
}

// Only Platform's pointer is cleared; the SDK object lives on in the fixture and can show that
// nothing reached it.
TEST_F(AnalyticsTest, WithoutAnSdkEventsGoNowhere) {
  Platform::SetAnalyticsSdk(nullptr);
  Analytics::LevelStarted("L", 1, 1, 1, "normal", "Shotgun");
  Analytics::VideoAds(VideoAdsType::Available, "x", true, "success");
  EXPECT_TRUE(analytics_->events().empty());
}

class FacebookManagerTest : public GameStateTest {
 protected:
  // The base set-up goes first, then the social SDK is registered, so that a manager made later
  // finds it.
  void SetUp() override {
    GameStateTest::SetUp();
    Platform::SetSocialSdk(&social_);
  }
  FacebookManager& Create() {
    return app_.scene().CreateObject("Facebook").AddComponent<FacebookManager>();
  }
  // Reads the file the SDK writes, so the tests compare what was really stored, line by line.
  std::string SocialText() { return testing::ReadText(social_.filePath()); }

  // The folder belongs to the base class and therefore exists before this member is built.
  engine::SocialSdk social_{folder_.path()};
};

// No frame runs between Create and the checks, so starting and logging must both be done by the
// time the component is added.
TEST_F(FacebookManagerTest, StartsTheSdkAndLogsTheActivation) {
  FacebookManager& manager = Create();

  EXPECT_EQ(FacebookManager::Instance(), &manager);
  EXPECT_TRUE(social_.isInitialized());
  EXPECT_EQ(SocialText(), "{\"event\": \"activate_app\", \"params\": {}}\n");
}

// With the SDK already running, the manager can't wait for a start-up callback and has to log by
// itself. The exact text also shows that the activation isn't logged twice.
TEST_F(FacebookManagerTest, AnSdkStartedEarlierLogsTheActivationAtOnce) {
  social_.Initialize(nullptr, nullptr);
  Create();
  EXPECT_EQ(SocialText(), "{\"event\": \"activate_app\", \"params\": {}}\n");
}

// The failure is set up before Create, because the start happens inside it. It costs a warning,
// and no activation is logged.
TEST_F(FacebookManagerTest, AFailedStartIsLoggedAndNothingElseHappens) {
  social_.SetInitializationFails(true);
  Create();
  EXPECT_TRUE(social_.events().empty());
  EXPECT_TRUE(Logged(engine::LogLevel::Warning, "Failed to Initialize the Facebook SDK"));
}

// Hiding the game sets the time scale to 0, which stops game time; showing it again brings the
// scale back to 1.
TEST_F(FacebookManagerTest, TheGameStandsStillWhileTheSdkCoversIt) {
  Create();
  social_.SetGameShown(false);
  EXPECT_FLOAT_EQ(app_.scene().clock().timeScale(), 0.0f);
  social_.SetGameShown(true);
  EXPECT_FLOAT_EQ(app_.scene().clock().timeScale(), 1.0f);
}

TEST_F(FacebookManagerTest, AGoneManagerNoLongerHearsTheSdk) {
  FacebookManager& manager = Create();
  app_.scene().Destroy(manager.gameObject());
  // Lets the destruction take effect before the SDK speaks. A manager still listening would stop
  // the clock, so a scale of 1 shows it has let go.
  app_.RunFrame();
  social_.SetGameShown(false);
  EXPECT_FLOAT_EQ(app_.scene().clock().timeScale(), 1.0f);
  EXPECT_EQ(FacebookManager::Instance(), nullptr);
}

// Invoked by name with level 12, yet the event names the first tutorial step: the argument doesn't
// reach the parameters. The activation line comes first because Create logs it.
TEST_F(FacebookManagerTest, LevelEndedLogsTheTutorialStepWhateverTheLevel) {
  FacebookManager& manager = Create();
  engine::InvokeOperation(manager, "LevelEnded", 12);
  EXPECT_EQ(SocialText(),
            "{\"event\": \"activate_app\", \"params\": {}}\n"
            R"({"event": "fb_mobile_tutorial_completion", "params": {"fb_content_id": )"
            R"("tutorial_step_1", "fb_description": "First step in the tutorial, clicking the )"
            R"(first button!", "fb_success": "1"}})"
            "\n");
}

}  // namespace
}  // namespace BaseCore
