#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Platform.h"
#include "core/Settings.h"
#include "core/analytics/VibrationsController.h"
#include "engine/core/application.h"
#include "engine/core/enum_table.h"
#include "engine/services/haptics.h"

namespace BaseCore {
namespace {

// The haptics of one run: the settings asset behind App, the scene's game clock and its
// haptics record. `frame` is the length of one frame in seconds.
class HapticsTest : public ::testing::Test {
 protected:
  explicit HapticsTest(float frame = 0.01f)
      : app_(std::make_unique<engine::FixedTimeSource>(frame)) {}

  void SetUp() override {
    App::Init(nullptr, nullptr, nullptr, {}, &settings_, nullptr, nullptr, nullptr);
    Platform::SetGameClock(&app_.scene().clock());
    VibrationsController::SetHaptics(&haptics_);
  }
  void TearDown() override {
    VibrationsController::Reset();
    Platform::Reset();
    App::Reset();
  }

  // Frames until the game clock has reached `seconds`.
  void RunUntil(double seconds) {
    while (app_.clock().time() < seconds - 1e-9)
      app_.RunFrame();
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const engine::HapticPlay& play : haptics_.played())
      names.emplace_back(engine::EnumName(play.pattern));
    return names;
  }

  engine::Application app_;
  engine::Haptics& haptics_ = app_.scene().GetSystem<engine::Haptics>();
  Settings settings_;
  VibrationSettings& vibrations_ = settings_.Vibrations;
};

struct SpacingCase {
  double gap;
  int plays;
};

class HapticSpacingTest : public HapticsTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(HapticSpacingTest, RepeatsOfOnePatternKeepTheirSpacing) {
  RunUntil(1.0);
  App::Vibrate(vibrations_.ShootPlayer);
  RunUntil(1.0 + GetParam().gap);
  App::Vibrate(vibrations_.ShootPlayer);
  EXPECT_EQ(haptics_.playCount(), GetParam().plays);
}

// The default spacing is 0.05 s; a gap of exactly that much, five frames of 0.01 s, counts as
// met even though neither the frames nor the spacing are exact in binary.
INSTANTIATE_TEST_SUITE_P(DefaultSpacing, HapticSpacingTest,
                         ::testing::Values(SpacingCase{0.03, 1}, SpacingCase{0.05, 2},
                                           SpacingCase{0.06, 2}));

TEST_F(HapticsTest, DifferentPatternsOverlapAndTheSamePatternPlaysOncePerFrame) {
  RunUntil(1.0);
  App::Vibrate(vibrations_.ShootPlayer);   // light impact
  App::Vibrate(vibrations_.TakingDamage);  // medium impact
  App::Vibrate(vibrations_.BatBlow);       // medium impact again: too soon
  EXPECT_EQ(Played(), (std::vector<std::string>{"LightImpact", "MediumImpact"}));
}

TEST_F(HapticsTest, TheFirstPlayWaitsUntilTheGameClockIsPastTheSpacing) {
  RunUntil(0.02);
  App::Vibrate(HapticType::Success);
  EXPECT_EQ(haptics_.playCount(), 0);
  RunUntil(0.06);
  App::Vibrate(HapticType::Success);
  EXPECT_EQ(haptics_.playCount(), 1);
}

TEST_F(HapticsTest, WithVibrationOffNothingPlaysAndNothingIsHeldBack) {
  RunUntil(1.0);
  settings_.System.IsVibra = false;
  App::Vibrate(HapticType::Warning);
  EXPECT_EQ(haptics_.playCount(), 0);
  settings_.System.IsVibra = true;
  App::Vibrate(HapticType::Warning);  // the refused call left no record behind
  EXPECT_EQ(Played(), std::vector<std::string>{"Warning"});
}

TEST_F(HapticsTest, SlowMotionStretchesTheSpacingInRealTime) {
  RunUntil(1.0);
  app_.clock().SetTimeScale(0.5f);
  App::Vibrate(HapticType::HeavyImpact);
  app_.RunFrames(6);  // 0.06 s of real time, 0.03 s of game time
  App::Vibrate(HapticType::HeavyImpact);
  EXPECT_EQ(haptics_.playCount(), 1);
  app_.RunFrames(6);
  App::Vibrate(HapticType::HeavyImpact);
  EXPECT_EQ(haptics_.playCount(), 2);
  EXPECT_NEAR(haptics_.played()[1].time - haptics_.played()[0].time, 0.06, 1e-6);
}

TEST_F(HapticsTest, EveryPatternPlaysAsTheHapticsPatternOfTheSameName) {
  RunUntil(1.0);
  std::vector<std::string> expected;
  for (const auto& [name, type] : EnumTableOf(HapticType{}).entries()) {
    App::Vibrate(type);
    if (type != HapticType::None) expected.push_back(name);  // None plays nothing
  }
  EXPECT_EQ(Played(), expected);
}

// Frames of 1/64 s and a spacing of 4/64 s make every time exact.
class ExactHapticsTest : public HapticsTest {
 protected:
  ExactHapticsTest() : HapticsTest(1.0f / 64.0f) {}
};

TEST_F(ExactHapticsTest, ASpacingMetExactlyPlaysAndARefusedCallDoesNotDelayTheNext) {
  vibrations_.MinDelayByType = 4.0f / 64.0f;
  RunUntil(1.0);
  App::Vibrate(HapticType::Selection);
  app_.RunFrames(2);
  App::Vibrate(HapticType::Selection);  // refused
  app_.RunFrames(1);
  App::Vibrate(HapticType::Selection);  // refused, 3/64 s after the play
  app_.RunFrames(1);
  App::Vibrate(HapticType::Selection);  // exactly 4/64 s after the play
  ASSERT_EQ(haptics_.playCount(), 2);
  EXPECT_DOUBLE_EQ(haptics_.played()[1].time - haptics_.played()[0].time, 4.0 / 64.0);
}

}  // namespace
}  // namespace BaseCore
