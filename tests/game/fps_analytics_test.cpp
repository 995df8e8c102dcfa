/*
 * Checks how FpsAnalytics turns a level's frame rates into a report, by driving an engine with
 * chosen frame lengths. Play writes a length into a float that the time source reads through a
 * pointer, then runs one second of game time, which leaves one sample. Level events start the
 * sampling and trigger the report, so a test raises the start event before it plays its rates. A
 * parameterised suite at the end checks how a single value is mapped to a band.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/Settings.h"
#include "core/analytics/FpsAnalytics.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/services/frame_rate_counter.h"
#include "game/GameController.h"
#include "tests/core/game_test_support.h"

namespace BaseCore {
namespace {

// Frames as long as the test says, so the counter measures the rate it is given.
class SteppedTimeSource : public engine::TimeSource {
 public:
  explicit SteppedTimeSource(float* delta) : delta_(delta) {}
  float NextFrameDelta() override { return *delta_; }

 private:
  float* delta_;
};

class FpsAnalyticsTest : public testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    // App gets the address of settings_, so a test can change the target rate later and read back
    // IsSimpleVisual.
    App::Init(nullptr, nullptr, nullptr, {}, &settings_, nullptr, nullptr, nullptr);
    game_ = &scene().CreateObject("Game").AddComponent<Game::GameController>();
    // Sampling is refused while this is false, which one test below relies on; the level number 4
    // set next is what the report must carry.
    game_->IsInitiation = true;
    testing::PlaceAtLevel(*game_, 4);
    // Only its level number and state are read here.
    game_->SetEnabled(false);
    Controllers::Game = game_;
    fps_ = &scene().CreateObject("Fps").AddComponent<FpsAnalytics>();
    // Windows well inside each second of one rate, so a sample reads that second's rate.
    scene().GetSystem<engine::FrameRateCounter>().SetWindow(0.2f);
    run_.RunFrame();
  }

  engine::Scene& scene() { return run_.scene(); }

  // One second at each rate: a sample is taken at the end of each second.
  void Play(const std::vector<int>& rates) {
    for (int rate : rates) {
      // A rate of 60 gives frames of 1/60 s, so the second that follows holds about 60 of them; a
      // rate must be above zero.
      delta_ = 1.0f / static_cast<float>(rate);
      run_.RunSeconds(1.0f);
    }
  }

  void StartLevelAndPlay(const std::vector<int>& rates) {
    Events::TouchButtonStartLevel();
    Play(rates);
  }

  // Declared before run_ so that it outlives the time source that holds its address.
  float delta_ = 1.0f / 60.0f;
  engine::Application run_{std::make_unique<SteppedTimeSource>(&delta_)};
  Settings settings_;
  Game::GameController* game_ = nullptr;
  FpsAnalytics* fps_ = nullptr;
};

TEST_F(FpsAnalyticsTest, ReportsTheMidpointOfTheEvenSamplesInBands) {
  settings_.System.TargetFrameRate = 60;
  StartLevelAndPlay({60, 58, 30, 31});
  EXPECT_EQ(fps_->Samples(), (std::vector<int>{60, 58, 30, 31}));
  EXPECT_EQ(fps_->GetMinFps(), 30);
  EXPECT_EQ(fps_->GetMaxFps(), 60);

  Events::PointFinish();
  EXPECT_FALSE(fps_->IsReading());
  // The lowest even sample is 30 and the highest 60, so (30 + 60) / 2 = 45; the odd 31 is left
  // out.
  EXPECT_EQ(fps_->AverageFps(), 45);
  EXPECT_FALSE(settings_.System.IsSimpleVisual);
  // No bands authored: every value takes the target frame rate.
  EXPECT_EQ(AnalyticsText(),
            R"({"event": "fps_level", "params": {"level_name": "", "level_number": 4, )"
            R"("min_fps": 60, "average_fps": 60, "max_fps": 60}})"
            "\n");
}

TEST_F(FpsAnalyticsTest, ALowMidpointSwitchesToSimpleVisuals) {
  StartLevelAndPlay({40, 44});
  Events::PointFinish();
  // (40 + 44) / 2 = 42 turns simple visuals on, while the 45 of the test above leaves them off, so
  // the limit lies between the two.
  EXPECT_EQ(fps_->AverageFps(), 42);
  EXPECT_TRUE(settings_.System.IsSimpleVisual);
}

TEST_F(FpsAnalyticsTest, OneReportPerLevelStartFromTheWeaponPointOrTheFinish) {
  StartLevelAndPlay({60, 60});
  Events::PointWeapon();
  Events::PointFinish();
  EXPECT_EQ(analytics_->events().size(), 1u);

  StartLevelAndPlay({60, 60});
  Events::PointFinish();
  EXPECT_EQ(analytics_->events().size(), 2u);
}

TEST_F(FpsAnalyticsTest, NothingIsSampledBeforeTheGameControllerIsInitiated) {
  game_->IsInitiation = false;
  StartLevelAndPlay({60, 60});
  EXPECT_FALSE(fps_->IsReading());
  EXPECT_TRUE(fps_->Samples().empty());
}

TEST_F(FpsAnalyticsTest, FewerThanTwoSamplesOrNoEvenOneCountAsZero) {
  StartLevelAndPlay({60});
  EXPECT_EQ(fps_->GetMinFps(), 0);
  EXPECT_EQ(fps_->GetMaxFps(), 0);
  Events::PointFinish();
  EXPECT_EQ(fps_->AverageFps(), 0);
  EXPECT_TRUE(settings_.System.IsSimpleVisual);

  // Three samples are enough in number, but 59, 31 and 45 are all odd, so minimum and maximum stay
  // 0.
  StartLevelAndPlay({59, 31, 45});
  EXPECT_EQ(fps_->Samples().size(), 3u);
  EXPECT_EQ(fps_->GetMinFps(), 0);
  EXPECT_EQ(fps_->GetMaxFps(), 0);
}

TEST_F(FpsAnalyticsTest, ANewStartBeginsANewList) {
  StartLevelAndPlay({60, 60, 60});
  StartLevelAndPlay({30});
  EXPECT_EQ(fps_->Samples(), std::vector<int>{30});
}

struct GroupCase {
  int targetFrameRate;
  int value;
  int group;
};

class FpsGroupTest : public FpsAnalyticsTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(FpsGroupTest, ValueToGroupTakesTheFirstBandCappedByTheTarget) {
  const GroupCase& c = GetParam();
  settings_.System.TargetFrameRate = c.targetFrameRate;
  testing::WriteText(assetsRoot_ / "fps.json", R"({"template": {"name": "Fps", "components": [
      {"type": "FpsAnalytics", "fields": {"_groupsInterval": [[0, 30], [31, 60], [61, 200]]}}]}})");
  engine::Result<engine::GameObject*> authored = assets_.Template("fps.json");
  ASSERT_TRUE(authored) << authored.error();
  engine::GameObject& banded = scene().Instantiate(*authored.value(), nullptr);
  EXPECT_EQ(banded.GetComponent<FpsAnalytics>()->ValueToGroup(c.value), c.group);
}

// With target 60, the value 90 falls in the band ending at 200 and is cut to 60, while 250 fits no
// band and takes the target. With target 0 there is no cap: 90 gives 200, and 250 falls back to
// 120.
INSTANTIATE_TEST_SUITE_P(Bands, FpsGroupTest,
                         ::testing::Values(GroupCase{60, 45, 60}, GroupCase{60, 90, 60},
                                           GroupCase{60, 250, 60}, GroupCase{60, 0, 30},
                                           GroupCase{0, 90, 200}, GroupCase{0, 250, 120},
                                           GroupCase{144, 90, 144}));

}  // namespace
}  // namespace BaseCore
