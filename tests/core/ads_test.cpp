/*
 * Drives the ad service against a simulated ad network on a fixed-step clock, so that retry waits,
 * ad spacing and analytics reports can be compared exactly. A test configures the network, makes
 * the service and calls App's show functions, then runs frames and checks the caller's callback,
 * the network's state and the recorded reports. Platform and Controllers are filled before the
 * service is made and App right after it. These static holders keep pointers to fixture members,
 * so TearDown empties them before the members go.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/ads/AdLoadBackoff.h"
#include "core/ads/AdPlacements.h"
#include "core/ads/AppLovinService.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/ad_settings.h"
#include "engine/services/analytics_sdk.h"
#include "engine/storage/prefs.h"
#include "game/GameController.h"
#include "support/temp_folder.h"
#include "tests/helpers/authored_fields.h"

namespace BaseCore::Ads {
namespace {

using EngineHelpers::testing::AuthoredFields;

// Frames of 1/32 s and latencies in whole frames keep every time exact.
constexpr float kFrame = 1.0f / 32.0f;
// Kept as a double so that sums such as 2 + kLoadLatency compare exactly with clock times; at 1/32
// s a frame, one load takes 32 frames.
constexpr double kLoadLatency = 1.0;

using TempFolder = testsupport::TempFolder;

// A fill rate of 1 lets loads succeed and 0 makes them fail; the tests switch between these two.
// Initializing takes 8 frames, so the first load ends 1.25 s after the service starts.
engine::AdSimulationSettings Network(float fillRate) {
  engine::AdSimulationSettings settings;
  settings.initializeLatency = 0.25f;
  settings.loadLatency = static_cast<float>(kLoadLatency);
  settings.fillRate = fillRate;
  settings.failureCodes = {204};
  settings.watchTime = 2.0f;
  return settings;
}

// The ad service on its object with both workers, behind App's gate, over the simulated ad
// network; a game controller at level 5 and an analytics SDK recording the reports.
class AdsTest : public ::testing::Test {
 protected:
  // The prefs must reach Platform and the controller must exist before PlaceAtLevel, which writes
  // to the first and reloads the second. Level 5 lies above the levels that get no interstitial,
  // so tests that don't care about the level can show one.
  void SetUp() override {
    sdk_.Configure(Network(1.0f));
    Platform::SetGameClock(&app_.clock());
    Platform::SetAnalyticsSdk(&analytics_);
    Platform::SetPrefs(&prefs_);
    game_ = &scene_.CreateObject("Game").AddComponent<::Game::GameController>();
    PlaceAtLevel(5);
    Controllers::Game = game_;
    // Listens on the network itself rather than on the service, so the recorded times are those of
    // the failures and don't depend on what the service does with them.
    for (engine::AdFormat format : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded}) {
      engine::AdCallbacks& callbacks = format == engine::AdFormat::Interstitial
                                           ? sdk_.interstitialCallbacks()
                                           : sdk_.rewardedCallbacks();
      callbacks.loadFailed.AddListener([this, format](const std::string&, const engine::AdError&) {
        failures_[format].push_back(app_.clock().time());
      });
    }
  }
  // The stored number is zero-based: level 5 is saved as 4. Writing the pref alone changes nothing
  // for a running controller, so the position is loaded again.
  void PlaceAtLevel(int number) {
    prefs_.SetInt("level_number", number - 1);
    game_->LoadLevelPosition();
  }

  // Runs before the fixture's members are destroyed, so no static pointer outlives its target or
  // leaks into the next test.
  void TearDown() override {
    App::Reset();
    Controllers::Reset();
    Platform::Reset();
  }

  // The full set of authored fields; a test that needs a gap passes its own set with a key or unit
  // left out.
  static nlohmann::json Units() {
    return {{"_sdkKey", "sdk-key"},
            {"_interstitialAdUnitId", "inter-unit"},
            {"_rewardedAdUnitId", "reward-unit"}};
  }
  // Created as start-up does: authored fields first, then awake, then handed to App.
  AppLovinService& MakeService(const nlohmann::json& fields = Units()) {
    engine::GameObject& object = scene_.CreateObject("Ads");
    // Inactive while it is put together, so that awake waits until the workers are attached and
    // the fields are loaded. Activated any earlier, the service would start without its key and ad
    // units.
    object.SetActive(false);
    object.AddComponent<AppLovinInterstitials>();
    object.AddComponent<AppLovinRewarded>();
    auto& service = object.AddComponent<AppLovinService>();
    AuthoredFields(object.transform()).Load(service, fields);
    object.SetActive(true);
    // Init also starts the interstitial spacing, so a test's 25 seconds count from here. It gets
    // the address of settings_, which lets SkipAds change the cheats later.
    App::Init(nullptr, nullptr, nullptr, {}, &settings_, nullptr, nullptr, &service);
    return service;
  }
  // Service made and both ads loaded.
  AppLovinService& ReadyService() {
    AppLovinService& service = MakeService();
    // Initializing and one load take 1.25 s, which leaves 0.75 s to spare. Tests that count time
    // afterwards start from 2 s, not from zero.
    app_.RunSeconds(2.0);
    EXPECT_TRUE(service.IsInterstitialsReady());
    EXPECT_TRUE(service.IsRewardedReady());
    return service;
  }
  // Can be called after the service is made, because App reads the same settings_ object. The new
  // object only supplies the transform that the field loader needs.
  void SkipAds() {
    AuthoredFields(scene_.CreateObject("Cheats").transform())
        .Load(settings_.Cheats, {{"IsEnabled", true}, {"_skipAd", true}});
  }

  // "<event> <parameters>", one per report.
  std::vector<std::string> Reports() const {
    std::vector<std::string> lines;
    for (const engine::AnalyticsEvent& event : analytics_.events())
      lines.push_back(event.name + " " + engine::JsonObject(event.params));
    return lines;
  }
  // Builds the exact text that Reports gives, so key order and spacing count too. The connection
  // is fixed at 1, as these tests never take the network away.
  static std::string Report(const std::string& event, const std::string& adType,
                            const std::string& placement, const std::string& result) {
    return event + R"( {"ad_type": ")" + adType + R"(", "placement": ")" + placement +
           R"(", "result": ")" + result + R"(", "connection": 1})";
  }
  // Seconds between consecutive load failures of one kind.
  std::vector<double> FailureGaps(engine::AdFormat format) {
    std::vector<double> gaps;
    const std::vector<double>& times = failures_[format];
    for (size_t i = 1; i < times.size(); ++i)
      gaps.push_back(times[i] - times[i - 1]);
    return gaps;
  }

  // Members are built in this order: the scene and SDK references need app_, and the two stores
  // need the folder's path.
  engine::Application app_{std::make_unique<engine::FixedTimeSource>(kFrame), 7};
  engine::Scene& scene_ = app_.scene();
  engine::AdMediationSdk& sdk_ = scene_.GetSystem<engine::AdMediationSdk>();
  TempFolder folder_;
  engine::AnalyticsSdk analytics_{folder_.path()};
  engine::PreferenceStore prefs_{folder_.path()};
  Settings settings_;
  ::Game::GameController* game_ = nullptr;
  // Game-clock times of the load failures, in the order they happened, kept apart by ad format.
  std::map<engine::AdFormat, std::vector<double>> failures_;
};

// Attempts count from 1 and the wait is 2 to the power of the attempt: attempt 5 gives 32 s and
// attempt 6 gives 64 s, where it stays.
TEST(AdLoadBackoffTest, DoublesFromTwoSecondsUpToSixtyFour) {
  const std::vector<float> expected{2, 4, 8, 16, 32, 64, 64, 64};
  for (int attempt = 1; attempt <= 8; ++attempt)
    EXPECT_EQ(AdLoadBackoff(attempt), expected[attempt - 1]) << attempt;
}

// Compared as literal text because these names are sent in the reports, and their mixed upper and
// lower case has to stay as it is. Only ReceiveWeapon builds its name, with the weapon put in
// lower case.
TEST(AdPlacementsTest, PlacementsAreTheDashboardNames) {
  EXPECT_EQ(AdPlacements::LevelComplete, "level_complete");
  EXPECT_EQ(AdPlacements::GetLevelMeleeCombat, "Button_GetLevelMeleeCombat");
  EXPECT_EQ(AdPlacements::GetMoney, "button_get_money");
  EXPECT_EQ(AdPlacements::RewardParameter, "button_reward_parameter");
  EXPECT_EQ(AdPlacements::ReceiveWeapon("AssaultRifle"), "Receive_assaultrifle");
}

// Loading.

TEST_F(AdsTest, FailedLoadsRetryAfterDoublingWaitsCappedAtSixtyFourSeconds) {
  sdk_.Configure(Network(0.0f));
  AppLovinService& service = MakeService();
  // The first failure comes at 1.25 s. The seven gaps add up to 3 + 5 + 9 + 17 + 33 + 65 + 65 =
  // 197 s, so the eighth comes at 198.25 s and a ninth would come at 263.25 s. Hence exactly 8
  // attempts at 250 s.
  app_.RunSeconds(250.0);
  const std::vector<double> expected{2 + kLoadLatency,  4 + kLoadLatency,  8 + kLoadLatency,
                                     16 + kLoadLatency, 32 + kLoadLatency, 64 + kLoadLatency,
                                     64 + kLoadLatency};
  for (engine::AdFormat format : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded}) {
    std::vector<double> gaps = FailureGaps(format);
    // An assertion, so that too few failures end the test here; resize would otherwise pad the
    // list with zeros.
    ASSERT_GE(gaps.size(), expected.size()) << engine::EnumName(format);
    gaps.resize(expected.size());
    EXPECT_EQ(gaps, expected) << engine::EnumName(format);
  }
  EXPECT_EQ(service.Interstitials()->retryAttempt(), 8);
  EXPECT_FALSE(service.IsInterstitialsReady());
}

TEST_F(AdsTest, ASuccessfulLoadStartsTheWaitsAgainAtTwoSeconds) {
  sdk_.Configure(Network(0.0f));
  AppLovinService& service = MakeService();
  // The failures come at 1.25, 4.25 and 9.25 s, and the run stops at 9.75 s, inside the third
  // wait.
  app_.RunSeconds(0.25 + 3 * kLoadLatency + 2 + 4 + 0.5);  // three failures, waiting 8 s
  ASSERT_EQ(failures_[engine::AdFormat::Interstitial].size(), 3u);
  sdk_.Configure(Network(1.0f));
  // The pending retry starts at 17.25 s and loads by 18.25 s, before this run ends at 18.75 s.
  // Changing the network doesn't cut the 8 s wait short.
  app_.RunSeconds(9.0);
  ASSERT_TRUE(service.IsInterstitialsReady());
  EXPECT_EQ(service.Interstitials()->retryAttempt(), 0);

  // The shown ad is replaced at once; that load fails and is retried after 2 s again.
  sdk_.Configure(Network(0.0f));
  App::ShowInterstitialAd(AdPlacements::LevelComplete, nullptr);
  // Covers 2 s of watching, a failed load, the 2 s wait and a second failed load, with half a
  // second over. Had the count not gone back to zero, the wait would be 16 s and the fifth failure
  // would be missing.
  app_.RunSeconds(2.0 + 2 * kLoadLatency + 2 + 0.5);
  const std::vector<double>& times = failures_[engine::AdFormat::Interstitial];
  ASSERT_EQ(times.size(), 5u);
  EXPECT_EQ(times[4] - times[3], 2 + kLoadLatency);
}

TEST_F(AdsTest, WithoutAKeyTheSdkStaysOffAndNoAdIsEverReady) {
  AppLovinService& service = MakeService({{"_interstitialAdUnitId", "inter-unit"}});
  app_.RunSeconds(3.0);
  EXPECT_FALSE(sdk_.isInitialized());
  EXPECT_FALSE(service.IsInterstitialsReady());
  // Starts as true so that false proves the callback ran. No frame runs in between, so the answer
  // must come within the call itself.
  bool answer = true;
  App::ShowRewardedAd(AdPlacements::GetMoney, [&](bool rewarded) { answer = rewarded; });
  EXPECT_FALSE(answer);
  EXPECT_EQ(Reports(), std::vector<std::string>{Report("video_ads_available", "rewarded",
                                                       "button_get_money", "not_available")});
}

// The age flag and the key are checked before a frame runs, so they must be handed over while the
// service starts. The debugger is checked after 0.5 s, once the 0.25 s of initializing are over.
TEST_F(AdsTest, TheAuthoredSwitchesReachTheSdk) {
  nlohmann::json fields = Units();
  fields["_showMediationDebugger"] = true;
  fields["_isAgeRestrictedUser"] = true;
  MakeService(fields);
  EXPECT_TRUE(sdk_.isAgeRestrictedUser());
  EXPECT_EQ(sdk_.sdkKey(), "sdk-key");
  app_.RunSeconds(0.5);
  EXPECT_TRUE(sdk_.isMediationDebuggerShown());
}

TEST_F(AdsTest, AnAdUnitLeftEmptyIsNeitherLoadedNorReady) {
  AppLovinService& service =
      MakeService({{"_sdkKey", "sdk-key"}, {"_interstitialAdUnitId", "inter-unit"}});
  app_.RunSeconds(2.0);
  EXPECT_TRUE(service.IsInterstitialsReady());
  EXPECT_FALSE(service.IsRewardedReady());
  // Not being ready could also mean a failed load; the SDK's list of units shows that no rewarded
  // unit was requested at all.
  for (const auto& unit : sdk_.adUnits())
    EXPECT_EQ(unit.format, engine::AdFormat::Interstitial) << unit.adUnitId;
}

// Interstitials through App.

struct LevelCase {
  int level;
  bool offered;
};

class InterstitialLevelTest : public AdsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(InterstitialLevelTest, TheFirstTwoLevelsHaveNoInterstitial) {
  ReadyService();
  PlaceAtLevel(GetParam().level);
  int shown = 0;
  App::ShowInterstitialAd(AdPlacements::LevelComplete, [&] { ++shown; });
  // No frame has run since the call. An offered ad is still showing, so its callback is yet to
  // come; a level without one has already had its callback.
  EXPECT_EQ(shown, GetParam().offered ? 0 : 1);
  EXPECT_EQ(Reports().empty(), !GetParam().offered);
  EXPECT_EQ(sdk_.showingAd() != nullptr, GetParam().offered);
}

// Levels 2 and 3 sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, InterstitialLevelTest,
                         ::testing::Values(LevelCase{1, false}, LevelCase{2, false},
                                           LevelCase{3, true}));

TEST_F(AdsTest, AWatchedInterstitialIsReportedCalledBackAndRestartsTheSpacing) {
  ReadyService();
  // Together with the 2 s in ReadyService this makes 32 s since Init, past the spacing, so the
  // later false can only come from showing the ad.
  app_.RunSeconds(30.0);
  EXPECT_TRUE(App::CanShowAnAd());
  int shown = 0;
  App::ShowInterstitialAd(AdPlacements::LevelComplete, [&] { ++shown; });
  EXPECT_EQ(shown, 0);
  // The watch time is 2 s; the two extra frames let the closing and the hiding go through, since
  // the callback waits for the ad to be gone.
  app_.RunSeconds(2.0 + 2 * kFrame);  // watched, closed by itself, hidden
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(App::CanShowAnAd());
  EXPECT_EQ(Reports(),
            (std::vector<std::string>{
                Report("video_ads_available", "interstitial", "level_complete", "success"),
                Report("video_ads_started", "interstitial", "level_complete", "started"),
                Report("video_ads_watch", "interstitial", "level_complete", "watched")}));
  // The replacement is requested once the ad is hidden, so one load latency and a frame are enough
  // for it.
  app_.RunSeconds(kLoadLatency + kFrame);
  EXPECT_TRUE(App::AppLovinService()->IsInterstitialsReady());  // loaded again
}

// Level 5 is offered an interstitial, so the missing ad is reported, and the callback is still not
// called 3 s later. This differs from the first two levels, where it runs at once without a
// report.
TEST_F(AdsTest, WithoutALoadedInterstitialItIsReportedAndSkipped) {
  sdk_.Configure(Network(0.0f));
  MakeService();
  app_.RunSeconds(2.0);
  int shown = 0;
  App::ShowInterstitialAd(AdPlacements::LevelComplete, [&] { ++shown; });
  app_.RunSeconds(3.0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(Reports(), std::vector<std::string>{Report("video_ads_available", "interstitial",
                                                       "level_complete", "not_available")});
}

// Rewarded ads through App.

TEST_F(AdsTest, AWatchedRewardedAdAnswersTrueOnceAndRestartsTheSpacing) {
  ReadyService();
  app_.RunSeconds(30.0);
  // A list rather than a flag, so that a second answer to the same show would be noticed.
  std::vector<bool> answers;
  App::ShowRewardedAd(AdPlacements::GetMoney, [&](bool rewarded) { answers.push_back(rewarded); });
  app_.RunSeconds(2.0 + 3 * kFrame);  // reward, then hidden
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(App::CanShowAnAd());
  EXPECT_EQ(Reports(), (std::vector<std::string>{
                           Report("video_ads_available", "rewarded", "button_get_money", "success"),
                           Report("video_ads_started", "rewarded", "button_get_money", "started"),
                           Report("video_ads_watch", "rewarded", "button_get_money", "watched")}));
}

TEST_F(AdsTest, ARewardedAdClosedEarlyAnswersFalseAndIsReportedCanceled) {
  ReadyService();
  // Keeps the ad open until Close is called. Closing after 1 s of the 2 s watch time means no
  // reward was earned, so hiding it answers false.
  sdk_.SetAutoClose(false);
  std::vector<bool> answers;
  const std::string placement = AdPlacements::ReceiveWeapon("Pistol");
  App::ShowRewardedAd(placement, [&](bool rewarded) { answers.push_back(rewarded); });
  app_.RunSeconds(1.0);
  sdk_.Close();
  app_.RunSeconds(3 * kFrame);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Reports().back(), Report("video_ads_watch", "rewarded", "Receive_pistol", "canceled"));
}

// The answers are read without running a frame after the call, so a caller is never left waiting
// for a load.
TEST_F(AdsTest, WithoutALoadedRewardedAdTheAnswerIsFalseAtOnce) {
  sdk_.Configure(Network(0.0f));
  MakeService();
  app_.RunSeconds(2.0);
  std::vector<bool> answers;
  App::ShowRewardedAd(AdPlacements::RewardParameter,
                      [&](bool rewarded) { answers.push_back(rewarded); });
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Reports(),
            std::vector<std::string>{Report("video_ads_available", "rewarded",
                                            "button_reward_parameter", "not_available")});
}

TEST_F(AdsTest, AFailedShowLeavesTheCallerUnansweredUntilTheNextShowReplacesIt) {
  ReadyService();
  // The interstitial stays on screen and blocks the rewarded ad, which is loaded and therefore
  // still gets past the availability check.
  sdk_.SetAutoClose(false);
  App::ShowInterstitialAd(AdPlacements::LevelComplete, nullptr);
  app_.RunFrame();
  int firstAnswers = 0;
  App::ShowRewardedAd(AdPlacements::GetLevelMeleeCombat, [&](bool) { ++firstAnswers; });
  app_.RunSeconds(0.5);  // display failed: another ad is on screen
  // Clears the screen for the second show; auto-close goes back on so that this one can run to its
  // end.
  sdk_.Close();
  sdk_.SetAutoClose(true);
  app_.RunSeconds(0.5);
  std::vector<bool> secondAnswers;
  App::ShowRewardedAd(AdPlacements::GetLevelMeleeCombat,
                      [&](bool rewarded) { secondAnswers.push_back(rewarded); });
  app_.RunSeconds(2.0 + 3 * kFrame);
  EXPECT_EQ(firstAnswers, 0);
  EXPECT_EQ(secondAnswers, std::vector<bool>{true});
  std::vector<std::string> rewarded;
  // The quoted word matches only the ad type, which keeps the interstitial's own reports out. The
  // first show leaves "available" and "started" but no "watch", as it was never seen.
  for (const std::string& line : Reports())
    if (line.find("\"rewarded\"") != std::string::npos) rewarded.push_back(line);
  const std::string placement = "Button_GetLevelMeleeCombat";
  EXPECT_EQ(rewarded, (std::vector<std::string>{
                          Report("video_ads_available", "rewarded", placement, "success"),
                          Report("video_ads_started", "rewarded", placement, "started"),
                          Report("video_ads_available", "rewarded", placement, "success"),
                          Report("video_ads_started", "rewarded", placement, "started"),
                          Report("video_ads_watch", "rewarded", placement, "watched")}));
}

// Both ads are loaded, so it is the cheat and not a missing ad that keeps the screen empty. Both
// callbacks run inside the calls, before any frame.
TEST_F(AdsTest, SkippingAdsGrantsRewardsAndPassesInterstitialsWithoutReports) {
  ReadyService();
  SkipAds();
  std::vector<bool> answers;
  App::ShowRewardedAd(AdPlacements::GetMoney, [&](bool rewarded) { answers.push_back(rewarded); });
  int shown = 0;
  App::ShowInterstitialAd(AdPlacements::LevelComplete, [&] { ++shown; });
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Reports().empty());
  EXPECT_EQ(sdk_.showingAd(), nullptr);
}

// Interstitial spacing, on game time.

TEST_F(AdsTest, TheSpacingIsStrictlyMoreThanTwentyFiveSecondsOfGameTime) {
  MakeService();
  // 800 frames of 1/32 s add up to exactly 25, where the answer is still no; one more frame gives
  // 25.03125 s and turns it to yes.
  app_.RunSeconds(25.0);
  ASSERT_EQ(app_.clock().time(), 25.0);
  EXPECT_FALSE(App::CanShowAnAd());
  app_.RunFrame();
  EXPECT_TRUE(App::CanShowAnAd());
}

TEST_F(AdsTest, SlowMotionStretchesTheSpacingInRealTime) {
  MakeService();
  app_.clock().SetTimeScale(0.5f);
  // At half speed 49 s of real time are 24.5 s of game time. The next run brings it to 25.015625
  // s, just past the limit.
  app_.RunSeconds(49.0);
  EXPECT_FALSE(App::CanShowAnAd());
  app_.RunSeconds(1.0 + kFrame);
  EXPECT_TRUE(App::CanShowAnAd());
}

// The stand-in network's authored settings.

TEST_F(AdsTest, TheAuthoredNetworkSettingsConfigureTheSdk) {
  const std::filesystem::path assets = std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets";
  ASSERT_TRUE(AppLovinService::ConfigureAdNetwork(scene_, assets).ok());
  // The expected values are read from the same asset, so tuning the file doesn't break the test.
  const auto authored = engine::LoadAdSimulationSettings(assets / engine::kAdSettingsAsset);
  ASSERT_TRUE(authored.ok());
  EXPECT_EQ(sdk_.settings().fillRate, authored.value().fillRate);
  EXPECT_EQ(sdk_.settings().failureCodes, authored.value().failureCodes);
}

TEST_F(AdsTest, ABadNetworkFileIsReportedAndTheSdkKeepsItsSettings) {
  std::filesystem::create_directories(folder_.path() / "services");
  // The unnamed stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(folder_.path() / "services" / "ads.json") << R"({"fillRate": 2})";
  std::vector<std::string> errors;
  engine::SetLogSink([&](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Error) errors.emplace_back(text);
  });
  const engine::Status status = AppLovinService::ConfigureAdNetwork(scene_, folder_.path());
  // Put back before the first assertion: a failed ASSERT leaves the test at once, and the sink
  // refers to the local list of errors.
  engine::ResetLogSink();
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("ads.json"), std::string::npos) << status.error();
  EXPECT_NE(status.error().find("fillRate"), std::string::npos) << status.error();
  EXPECT_EQ(errors.size(), 1u);
  // Still the rate from SetUp, so a refused file must not be applied in part.
  EXPECT_EQ(sdk_.settings().fillRate, 1.0f);
}

}  // namespace
}  // namespace BaseCore::Ads
