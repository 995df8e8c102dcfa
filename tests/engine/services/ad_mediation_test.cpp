/*
 * Drives the simulated ad SDK through a real Application whose clock moves in fixed steps, and
 * checks what it reports and when. The fixture hooks listeners to the interstitial and rewarded
 * callbacks, and these write into one journal of time-stamped strings that many tests compare
 * whole. Control runs from Configure, the key and InitializeSdk to a load, a show and a close. The
 * SDK answers in a later frame, so a test must run the app on before it reads the journal. The
 * tests at the end leave the app out and check how the settings file is read and how its mistakes
 * are reported.
 */
#include "engine/services/ad_mediation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/application.h"
#include "services_test_support.h"

namespace engine::testing {
namespace {

// Frames of a tenth of a second keep the times readable.
struct AdTest : ::testing::Test {
  // Must stay declared before ads, which is a reference into this application's scene and is
  // initialised from it.
  Application app{std::make_unique<FixedTimeSource>(0.1f), 7};
  AdMediationSdk& ads = app.scene().GetSystem<AdMediationSdk>();
  // The listeners append here in the order the callbacks arrive, so comparing the whole vector
  // also checks order and catches extra callbacks.
  std::vector<std::string> journal;

  AdTest() {
    Record("interstitial", ads.interstitialCallbacks());
    Record("rewarded", ads.rewardedCallbacks());
  }

  // Called once per ad format, with kind as the prefix that tells the two apart in the journal.
  // The listeners capture kind by value because the parameter refers to a temporary string that is
  // gone when the constructor's call ends.
  void Record(const std::string& kind, AdCallbacks& callbacks) {
    callbacks.loaded.AddListener(
        [=, this](const std::string& unit, const AdInfo&) { Note(kind + ".loaded " + unit); });
    callbacks.loadFailed.AddListener([=, this](const std::string& unit, const AdError& error) {
      Note(kind + ".loadFailed " + unit + " " + std::to_string(error.code));
    });
    callbacks.displayed.AddListener(
        [=, this](const AdInfo& info) { Note(kind + ".displayed " + info.adUnitId); });
    callbacks.clicked.AddListener([=, this](const AdInfo&) { Note(kind + ".clicked"); });
    callbacks.revenuePaid.AddListener([=, this](const AdInfo& info) {
      // Scaled and rounded to a whole number so that floating-point digits stay out of the
      // journal: 0.0025 * 10000 is written as 25.
      Note(kind + ".revenuePaid " + std::to_string(std::lround(info.revenue * 10000)));
    });
    callbacks.hidden.AddListener([=, this](const AdInfo&) { Note(kind + ".hidden"); });
    callbacks.displayFailed.AddListener([=, this](const AdError& error, const AdInfo&) {
      Note(kind + ".displayFailed " + std::to_string(error.code));
    });
    callbacks.rewardReceived.AddListener([=, this](const AdReward& reward, const AdInfo&) {
      Note(kind + ".reward " + reward.label + " " + std::to_string(reward.amount));
    });
  }
  // Stamps with unscaled time, which runs on while an ad holds the game's clock still. One decimal
  // matches the frame length, so a small rounding error in the clock does not change the text.
  void Note(const std::string& entry) {
    char time[16];
    std::snprintf(time, sizeof time, "%.1f ", app.clock().unscaledTime());
    journal.push_back(time + entry);
  }

  // A fill rate of 1 lets the loads succeed and 0 makes them fail with one of the codes. The
  // latencies are whole numbers of frames: 2 to initialise, 10 to load and 20 to watch an ad.
  static AdSimulationSettings Settings(float fillRate, std::vector<int> codes = {204}) {
    AdSimulationSettings settings;
    settings.initializeLatency = 0.2f;
    settings.loadLatency = 1.0f;
    settings.fillRate = fillRate;
    settings.failureCodes = std::move(codes);
    settings.watchTime = 2.0f;
    settings.revenuePerImpression = 0.0025f;
    return settings;
  }
  // Leaves the SDK ready, the journal empty and, with the usual latency, the clock at 0.2. The
  // times expected in the tests count from there: a load asked for at once arrives at 1.2. It
  // returns void because ASSERT_TRUE needs that.
  void Initialise(const AdSimulationSettings& settings) {
    ads.Configure(settings);
    ads.SetSdkKey("sdk-key");
    ads.InitializeSdk(nullptr);
    app.RunSeconds(settings.initializeLatency);
    ASSERT_TRUE(ads.isInitialized());
    journal.clear();
  }
};

TEST_F(AdTest, InitialisationCompletesAfterItsLatency) {
  ads.Configure(Settings(1.0f));
  ads.SetSdkKey("sdk-key");
  ads.SetIsAgeRestrictedUser(true);
  // A vector rather than a flag, so that a completion called twice would show in its size.
  std::vector<double> completedAt;
  bool ageRestricted = false;
  ads.InitializeSdk([&](const SdkConfiguration& configuration) {
    completedAt.push_back(app.clock().unscaledTime());
    ageRestricted = configuration.ageRestrictedUser;
  });
  EXPECT_TRUE(completedAt.empty());
  app.RunFrame();
  EXPECT_FALSE(ads.isInitialized());
  app.RunFrame();
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_NEAR(completedAt[0], 0.2, 1e-6);
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_TRUE(ageRestricted);
}

// The failed load skips the wait for a latency: asked for at 1.0, it is reported with -1 in the
// next frame, at 1.1.
TEST_F(AdTest, WithoutAKeyNothingInitialisesAndLoadsFail) {
  LogCapture log;
  ads.InitializeSdk([](const SdkConfiguration&) { FAIL() << "no key, no completion"; });
  app.RunSeconds(1.0);
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SDK key is empty"));
  ads.LoadRewardedAd("rewarded-unit");
  EXPECT_TRUE(journal.empty());  // never inside the call
  app.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{"1.1 rewarded.loadFailed rewarded-unit -1"}));
  EXPECT_FALSE(ads.IsRewardedAdReady("rewarded-unit"));
}

// Loaded at 1.2 and shown at once, the ad is reported as displayed at 1.3. Its two seconds are up
// at 3.2, when it closes itself, and the reward and then the hidden callback follow at 3.3.
TEST_F(AdTest, RewardedAdWatchedToTheEndPaysItsReward) {
  Initialise(Settings(1.0f));
  ads.LoadRewardedAd("rewarded-unit");
  app.RunSeconds(0.9);
  EXPECT_FALSE(ads.IsRewardedAdReady("rewarded-unit"));
  app.RunFrame();
  EXPECT_TRUE(ads.IsRewardedAdReady("rewarded-unit"));
  ads.ShowRewardedAd("rewarded-unit");
  // The ad is used up by the call to show it, before the displayed callback has arrived.
  EXPECT_FALSE(ads.IsRewardedAdReady("rewarded-unit"));
  ASSERT_NE(ads.showingAd(), nullptr);
  EXPECT_EQ(ads.showingAd()->info.format, AdFormat::Rewarded);
  app.RunSeconds(2.0);  // headless: the ad closes itself once watched
  EXPECT_EQ(ads.showingAd(), nullptr);
  app.RunFrame();
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "1.2 rewarded.loaded rewarded-unit",
                         "1.3 rewarded.displayed rewarded-unit", "1.3 rewarded.revenuePaid 25",
                         "3.3 rewarded.reward reward 1", "3.3 rewarded.hidden"}));
}

// Closes at 2.2, after one of the two seconds, so the journal goes from the click to hidden with
// no reward between them.
TEST_F(AdTest, RewardedAdClosedEarlyIsHiddenWithoutAReward) {
  Initialise(Settings(1.0f));
  // Without this the ad would close itself once watched; here closing is left to the test.
  ads.SetAutoClose(false);
  ads.LoadRewardedAd("rewarded-unit");
  app.RunSeconds(1.0);
  ads.ShowRewardedAd("rewarded-unit");
  app.RunSeconds(1.0);
  EXPECT_FALSE(ads.isShowingAdWatched());
  ads.Click();
  ads.Close();
  app.RunFrame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "1.2 rewarded.loaded rewarded-unit", "1.3 rewarded.displayed rewarded-unit",
                "1.3 rewarded.revenuePaid 25", "2.3 rewarded.clicked", "2.3 rewarded.hidden"}));
}

TEST_F(AdTest, AFrontEndClosesAWatchedAdWhenThePlayerDoes) {
  Initialise(Settings(1.0f));
  ads.SetAutoClose(false);
  ads.LoadInterstitial("inter-unit");
  app.RunSeconds(1.0);
  ads.ShowInterstitial("inter-unit");
  app.RunSeconds(5.0);
  ASSERT_NE(ads.showingAd(), nullptr);
  EXPECT_TRUE(ads.isShowingAdWatched());
  // The count runs on past the two seconds needed to watch the ad, until something closes it.
  EXPECT_NEAR(ads.showingSeconds(), 5.0, 1e-4);
  ads.Close();
  app.RunFrame();
  EXPECT_EQ(journal.back(), "6.3 interstitial.hidden");
}

// A piece of the game under the ad: its updates, a routine waiting on game time, and the pause
// and resume it is sent.
struct GamePiece : Component {
  ENGINE_TYPE(GamePiece) {}
  // Set by the test right after the component is created, since the pause handler and the routine
  // write through it without a check.
  std::vector<std::string>* journal = nullptr;
  int updates = 0;

 protected:
  void Start() override { StartRoutine(Wait()); }
  void Update() override { ++updates; }
  void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }

 private:
  Routine Wait() {
    // Waits in game time, so the seconds an ad spends on screen do not count towards it.
    co_await WaitSeconds(1.5f);
    journal->push_back("waited");
  }
};

// The card a front end draws over the game while the ad plays.
struct OverlayPiece : Component {
  ENGINE_TYPE(OverlayPiece) {}
  int lateUpdates = 0;

 protected:
  void LateUpdate() override { ++lateUpdates; }
  // Keeps LateUpdate running while an ad covers the scene. GamePiece has no such override, and its
  // updates stop.
  bool UpdatesWhenCovered() const override { return true; }
};

// As a phone pauses an app under a full-screen ad: from the show to the hidden callback no game
// time passes and nothing of the game runs, the game gets its pause and, when the ad is gone,
// its resume; the card over it and the ad's own clock go on.
TEST_F(AdTest, AnAdOnScreenPausesTheGameUntilItsHiddenCallback) {
  Initialise(Settings(1.0f));
  GamePiece& game = app.scene().CreateObject("Game").AddComponent<GamePiece>();
  game.journal = &journal;
  OverlayPiece& card = app.scene().CreateObject("Card").AddComponent<OverlayPiece>();
  // Declared ahead of the listener, which captures it by reference and reads it when the ad is
  // hidden, after the show has filled it in.
  double shownAt = 0.0;
  // The caller hears the outcome before the game moves on.
  ads.rewardedCallbacks().hidden.AddListener([&](const AdInfo&) {
    EXPECT_TRUE(app.paused());
    EXPECT_EQ(app.clock().time(), shownAt);
  });
  ads.LoadRewardedAd("rewarded-unit");
  app.RunSeconds(1.0);
  ASSERT_TRUE(ads.IsRewardedAdReady("rewarded-unit"));
  // Drops the loaded entry, so the journal compared below begins with the pause.
  journal.clear();

  ads.ShowRewardedAd("rewarded-unit");
  shownAt = app.clock().time();
  const int updates = game.updates;
  const int lateUpdates = card.lateUpdates;
  app.RunSeconds(2.0);  // watched: the ad closes itself
  EXPECT_EQ(ads.showingAd(), nullptr);
  EXPECT_EQ(app.clock().time(), shownAt);
  EXPECT_EQ(game.updates, updates);
  // Two seconds at a tenth each make 20 frames, and the card is updated in each of them.
  EXPECT_EQ(card.lateUpdates, lateUpdates + 20);
  EXPECT_TRUE(app.scene().covered());  // until the hidden callback
  EXPECT_TRUE(app.paused());

  app.RunFrame();
  EXPECT_FALSE(app.scene().covered());
  EXPECT_FALSE(app.paused());
  // The frame that delivers hidden and resumes the game adds no game time of its own.
  EXPECT_EQ(app.clock().time(), shownAt);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"pause", "1.3 rewarded.displayed rewarded-unit",
                                      "1.3 rewarded.revenuePaid 25", "3.3 rewarded.reward reward 1",
                                      "3.3 rewarded.hidden", "resume"}));
  // The routine's wait, begun before the ad, goes on from where the ad stopped it.
  app.RunSeconds(0.4);
  EXPECT_EQ(journal.back(), "resume");
  app.RunSeconds(0.2);
  EXPECT_EQ(journal.back(), "waited");
  EXPECT_GT(game.updates, updates);
}

// The page hidden while the ad plays, or shown again before it ends: the game resumes only once
// the ad is gone and the page is back.
TEST_F(AdTest, TheGameResumesOnlyWhenNeitherTheAdNorTheFrontEndHoldsIt) {
  Initialise(Settings(1.0f));
  GamePiece& game = app.scene().CreateObject("Game").AddComponent<GamePiece>();
  game.journal = &journal;
  ads.SetAutoClose(false);
  ads.LoadRewardedAd("rewarded-unit");
  app.RunSeconds(1.0);
  journal.clear();

  ads.ShowRewardedAd("rewarded-unit");
  app.RunFrame();
  // The front end's hold is separate from the ad's: taking and releasing it here must not release
  // the game while the ad is up.
  app.Pause();
  app.Resume();
  EXPECT_TRUE(app.paused());
  // Taken again before the ad closes, so that the ad going away leaves this hold as the one still
  // pausing the game.
  app.Pause();
  ads.Close();
  app.RunFrames(2);
  EXPECT_TRUE(app.paused());
  app.Resume();
  EXPECT_FALSE(app.paused());
  std::vector<std::string> calls;
  for (const std::string& entry : journal)
    if (entry == "pause" || entry == "resume") calls.push_back(entry);
  // Overlapping holds reach the game as a single pause and a single resume.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(AdTest, LoadsThatDoNotFillReportTheirCodes) {
  Initialise(Settings(0.0f, {204, -1009, -5001}));
  std::vector<int> codes;
  ads.interstitialCallbacks().loadFailed.AddListener(
      [&](const std::string&, const AdError& error) { codes.push_back(error.code); });
  for (int attempt = 0; attempt < 30; ++attempt) {
    ads.LoadInterstitial("inter-unit");
    // Runs out the whole load latency so the unit is idle again; a load asked for while one is
    // under way would be ignored and not counted.
    app.RunSeconds(1.0);
  }
  ASSERT_EQ(codes.size(), 30u);
  // Looks for each code somewhere among the 30 failures and leaves their order open.
  for (int code : {204, -1009, -5001})
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  EXPECT_FALSE(ads.IsInterstitialReady("inter-unit"));
  const auto units = ads.adUnits();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].loads, 30);
  EXPECT_EQ(units[0].failures, 30);
  EXPECT_EQ(units[0].state, AdMediationSdk::AdUnitState::Idle);
}

TEST_F(AdTest, FillFollowsTheFillRateAndTheSeed) {
  // Returns one character per load, 1 for a fill and 0 for none. Setting the seed at the start
  // restarts the draws, so a second run with the same seed and offset gives the same string.
  auto run = [this](uint64_t seed, int seedOffset) {
    AdSimulationSettings settings = Settings(0.5f);
    settings.loadLatency = 0.0f;
    settings.seedOffset = seedOffset;
    ads.Configure(settings);
    ads.SetSeed(seed);
    std::string fills;
    for (int attempt = 0; attempt < 200; ++attempt) {
      ads.LoadInterstitial("inter-unit");
      app.RunFrame();
      fills += ads.IsInterstitialReady("inter-unit") ? '1' : '0';
      if (ads.IsInterstitialReady("inter-unit")) {
        ads.ShowInterstitial("inter-unit");
        // Showing and closing within the attempt uses the ad up. Left ready, it would turn the
        // next load into a no-op and count as a fill again.
        ads.Close();
      }
    }
    return fills;
  };
  Initialise(Settings(0.5f));
  const std::string first = run(42, 0);
  const auto filled = std::count(first.begin(), first.end(), '1');
  // Half of 200 loads is 100, and the bounds leave 30 either way so that the test does not depend
  // on an exact count.
  EXPECT_GT(filled, 70);
  EXPECT_LT(filled, 130);
  EXPECT_EQ(run(42, 0), first);
  EXPECT_NE(run(42, 1), first);
}

// The two refusals have different codes: -3 when no ad is loaded for the unit and -4 when another
// ad is already on screen.
TEST_F(AdTest, ShowingWithoutAReadyAdOrOverAnotherFailsToDisplay) {
  Initialise(Settings(1.0f));
  ads.ShowInterstitial("inter-unit");
  app.RunFrame();
  ads.LoadInterstitial("inter-unit");
  ads.LoadRewardedAd("rewarded-unit");
  app.RunSeconds(1.0);
  ads.ShowInterstitial("inter-unit");
  ads.ShowRewardedAd("rewarded-unit");
  app.RunFrame();
  EXPECT_EQ(journal,
            (std::vector<std::string>{
                "0.3 interstitial.displayFailed -3", "1.3 interstitial.loaded inter-unit",
                "1.3 rewarded.loaded rewarded-unit", "1.4 interstitial.displayed inter-unit",
                "1.4 interstitial.revenuePaid 25", "1.4 rewarded.displayFailed -4"}));
  // The rewarded ad that could not show is still loaded.
  EXPECT_TRUE(ads.IsRewardedAdReady("rewarded-unit"));
}

// The second call comes while the first load is under way, the third once the ad is ready. The
// extra second at the end gives a wrongly started load time to appear in the journal.
TEST_F(AdTest, ARepeatedLoadDoesNothingWhileLoadingOrReady) {
  Initialise(Settings(1.0f));
  ads.LoadInterstitial("inter-unit");
  ads.LoadInterstitial("inter-unit");
  app.RunSeconds(1.0);
  ads.LoadInterstitial("inter-unit");
  app.RunSeconds(1.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"1.2 interstitial.loaded inter-unit"}));
  EXPECT_EQ(ads.adUnits()[0].loads, 1);
  EXPECT_EQ(ads.adUnits()[0].state, AdMediationSdk::AdUnitState::Ready);
}

TEST_F(AdTest, ACallbackCausedByACallbackWaitsForTheNextFrame) {
  AdSimulationSettings settings = Settings(1.0f);
  // With no latency and no watch time, the frames between the entries come from callback delivery
  // alone.
  settings.loadLatency = 0.0f;
  settings.watchTime = 0.0f;
  Initialise(settings);
  ads.interstitialCallbacks().hidden.AddListener(
      [this](const AdInfo& info) { ads.LoadInterstitial(info.adUnitId); });
  ads.LoadInterstitial("inter-unit");
  app.RunFrame();
  ads.ShowInterstitial("inter-unit");
  app.RunFrame();  // displayed and paid, then closed as watched
  app.RunFrame();  // hidden, which asks for the next ad
  app.RunFrame();  // the next ad
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "0.3 interstitial.loaded inter-unit",
                         "0.4 interstitial.displayed inter-unit", "0.4 interstitial.revenuePaid 25",
                         "0.5 interstitial.hidden", "0.6 interstitial.loaded inter-unit"}));
}

TEST_F(AdTest, MediationDebuggerOpensOnceInitialised) {
  LogCapture log;
  ads.ShowMediationDebugger();
  EXPECT_FALSE(ads.isMediationDebuggerShown());
  Initialise(Settings(1.0f));
  ads.ShowMediationDebugger();
  EXPECT_TRUE(ads.isMediationDebuggerShown());
  ads.HideMediationDebugger();
  EXPECT_FALSE(ads.isMediationDebuggerShown());
}

// Reads the asset from the source tree and checks loose bounds, so its values can be tuned without
// touching this test.
TEST(AdSettingsFile, TheAuthoredSettingsLoad) {
  auto settings = LoadAdSimulationSettings(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets" /
                                           kAdSettingsAsset);
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_GE(settings.value().fillRate, 0.0f);
  EXPECT_FALSE(settings.value().failureCodes.empty());
}

struct BadSettingsCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and keep to
  // letters, digits and underscores.
  const char* name;
  const char* content;
  const char* expectedError;
};

// GoogleTest finds this when it prints a parameter, and shows the case's name instead of its raw
// bytes.
std::ostream& operator<<(std::ostream& out, const BadSettingsCase& c) {
  return out << c.name;
}

// The leading :: is needed: inside engine::testing, plain testing would mean this namespace and
// not GoogleTest's.
class BadAdSettingsTest : public ::testing::TestWithParam<BadSettingsCase> {};

TEST_P(BadAdSettingsTest, NamesTheFileAndTheMember) {
  TempFolder folder;
  const auto file = folder / "ads.json";
  WriteText(file, GetParam().content);
  auto settings = LoadAdSimulationSettings(file);
  ASSERT_FALSE(settings.ok());
  // The error must hold both the file's path and the place within it. List positions count from 0,
  // so the 1.5 in [204, 1.5] is reported at /failureCodes/1.
  EXPECT_NE(settings.error().find(file.string()), std::string::npos) << settings.error();
  EXPECT_NE(settings.error().find(GetParam().expectedError), std::string::npos) << settings.error();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadAdSettingsTest,
    ::testing::Values(
        BadSettingsCase{"NotJson", "{\"fillRate\": ", "not valid JSON"},
        BadSettingsCase{"NotAnObject", "[1, 2]", "expected the fields"},
        BadSettingsCase{"UnknownMember", "{\"fillrate\": 0.5}", "/fillrate: unknown field"},
        BadSettingsCase{"WrongType", "{\"loadLatency\": \"fast\"}",
                        "/loadLatency: expected a number"},
        BadSettingsCase{"FillRateOutOfRange", "{\"fillRate\": 1.5}",
                        "/fillRate: must be between 0 and 1"},
        BadSettingsCase{"NegativeLatency", "{\"loadLatency\": -1}",
                        "/loadLatency: must be 0 or more"},
        BadSettingsCase{"NoCodesForFailures", "{\"fillRate\": 0.5, \"failureCodes\": []}",
                        "/failureCodes: must list"},
        BadSettingsCase{"CodeNotAWholeNumber", "{\"failureCodes\": [204, 1.5]}",
                        "/failureCodes/1: expected a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSettingsFile, AMissingFileIsAnError) {
  TempFolder folder;
  auto settings = LoadAdSimulationSettings(folder / "none.json");
  ASSERT_FALSE(settings.ok());
  EXPECT_NE(settings.error().find("none.json"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
