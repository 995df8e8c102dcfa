/*
 * Checks how critical hits are counted, captioned and shown as damage numbers or flying images.
 * The plain tests call the counter and the region and text lookups directly. The fixture tests
 * first call Build, which writes a UI template, instantiates it, hands its canvas to App::Init and
 * picks up the two controllers. A test then raises Events or calls CreateDamageNumber, advances
 * time through app_ and reads the outcome from the counter or from the children of canvas_. Build
 * must come first in each fixture test, because canvas_, numbers_ and achievements_ are null until
 * then.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/App.h"
#include "core/Const.h"
#include "core/Controllers.h"
#include "core/Events.h"
#include "core/PlayerState.h"
#include "core/Settings.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/services/floating_number.h"
#include "engine/ui/image.h"
#include "game/AchievementController.h"
#include "game/AchievementCounter.h"
#include "game/AchievementPreset.h"
#include "game/DamageNumberController.h"
#include "game/Level.h"
#include "game/UIAchievement.h"
#include "tests/core/game_test_support.h"

namespace Game {
namespace {

using BaseCore::AchievementType;
using BaseCore::Const;
using BaseCore::Controllers;
using BaseCore::Events;
using BaseCore::LimbType;

// Prices are rounded one hit at a time, before they are added. 10.5 goes to 10 and 11.5 to 12,
// which gives the 22 expected below; rounding halves up would give 23 and truncating 21.
TEST(AchievementCounterTest, EachCriticalHitCountsInItsRegionWithItsPriceRoundedHalfToEven) {
  AchievementCounter counter;
  counter.IncreaseCounter(AchievementType::CriticalHitInHead, 10.5f);
  counter.IncreaseCounter(AchievementType::CriticalHitInHead, 11.5f);
  counter.IncreaseCounter(AchievementType::CriticalHitInBody, 10.0f);
  counter.IncreaseCounter(AchievementType::CriticalHitInLeftArm, 10.0f);
  counter.IncreaseCounter(AchievementType::CriticalHitInRightArm, 10.0f);
  counter.IncreaseCounter(AchievementType::CriticalHitInLeftLeg, 3.0f);
  counter.IncreaseCounter(AchievementType::CriticalHitInRightLeg, 4.0f);
  // Neither of these two values may touch a tally: the seven calls above already account for every
  // count and coin total expected below.
  counter.IncreaseCounter(AchievementType::Not, 10.0f);
  counter.IncreaseCounter(static_cast<AchievementType>(7), 10.0f);

  EXPECT_EQ(counter.headShot, 2);
  EXPECT_EQ(counter.coinCounterHeadShot, 22);
  EXPECT_EQ(counter.bodyBlast, 1);
  EXPECT_EQ(counter.coinCounterBodyShot, 10);
  // Left and right limbs share one tally, so the legs' prices of 3 and 4 make 7 coins over two
  // hits.
  EXPECT_EQ(counter.armShot, 2);
  EXPECT_EQ(counter.coinCounterArmShot, 20);
  EXPECT_EQ(counter.legShot, 2);
  EXPECT_EQ(counter.coinCounterLegShot, 7);

  counter.ResetCounter();
  EXPECT_EQ(counter.headShot + counter.coinCounterLegShot + counter.armShot, 0);
}

TEST(DamageNumberRegionTest, LimbsMapToTheirBodyRegionAndUnknownValuesToTheHips) {
  // The limb is a plain int so that the table can hold 15 and -1, which must fall back to the
  // hips. 3 and 8 sample the arm values, 9 and 14 the leg values.
  const struct {
    int limb;
    DamageNumberType region;
  } cases[] = {
      {0, DamageNumberType::Hips}, {1, DamageNumberType::Chest}, {2, DamageNumberType::Head},
      {3, DamageNumberType::Arm},  {8, DamageNumberType::Arm},   {9, DamageNumberType::Leg},
      {14, DamageNumberType::Leg}, {15, DamageNumberType::Hips}, {-1, DamageNumberType::Hips}};
  for (const auto& c : cases)
    EXPECT_EQ(DamageNumberController::RegionOf(static_cast<LimbType>(c.limb)), c.region) << c.limb;
  EXPECT_EQ(DamageNumberController::AchievementText(Const::CriticalHitInHead), "爆头");
  EXPECT_EQ(DamageNumberController::AchievementText(Const::CriticalHitInLeg), "命中腿部");
  // A key without a caption comes back unchanged instead of as an empty text.
  EXPECT_EQ(DamageNumberController::AchievementText("double_kill"), "double_kill");
}

// The runtime canvas, a camera, the achievement presets of the game's own assets and the two
// hit-feedback controllers as the scene authors them, with a curve for the flying images.
class HitFeedbackTest : public BaseCore::testing::GameStateTest {
 protected:
  void SetUp() override {
    GameStateTest::SetUp();
    // The damage-number templates of the game, beside the test's own files.
    std::filesystem::create_directories(assetsRoot_ / "ui");
    // Without options, copy takes the files directly in the folder and not those of nested
    // folders. It throws on failure, which fails the test here.
    std::filesystem::copy(std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets/ui/damage_numbers",
                          assetsRoot_ / "ui/damage_numbers");
    engine::Scene& scene = app_.scene();
    // The centring check further down depends on this size: half of 1080 by 1920 is (540, 960).
    scene.GetSystem<engine::Screen>().SetSize(1080, 1920);
    engine::GameObject& camera = scene.CreateObject("Camera");
    camera.SetTag("MainCamera");
    // The camera keeps its default transform, for which the tests' point (0, 0, 5) lies straight
    // ahead.
    camera.AddComponent<engine::Camera>();
    level_ = &scene.CreateObject("Level").AddComponent<Level>();
    // The critical-text test changes GameType on this same level and expects the controllers to
    // act on it.
    Controllers::Level = level_;
    for (const char* name : {"head", "body", "arm", "leg"}) {
      engine::Result<AchievementPreset*> preset = gameAssets_.Load<AchievementPreset>(
          std::string("settings/achievements/") + name + ".json");
      // A fatal failure in SetUp keeps the test body from running, so no test works with an
      // incomplete preset list.
      ASSERT_TRUE(preset) << preset.error();
      presets_.push_back(preset.value());
    }
  }

  // Both arguments are raw JSON spliced into the controllers' fields. numberFields opens its
  // object and needs no leading comma; achievementFields follows two existing fields and must
  // start with one, as in `, "_useFlyingImages": true`.
  void Build(const std::string& numberFields, const std::string& achievementFields) {
    // A new file per build: the store keeps what it loaded.
    const std::string file = "feedback_" + std::to_string(++builds_) + ".json";
    BaseCore::testing::WriteText(assetsRoot_ / file, R"({"template": {"name": "UI",
      "components": [{"type": "Canvas"}],
      "children": [
        {"name": "RuntimeCanvas", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}]},
        {"name": "Path", "components": [{"type": "RectTransform"}, {"type": "BezierSpline", "fields": {
          "points": [{"position": [0, 0, 0]}, {"position": [60, 0, 0]}], "autoHandles": true}}]},
        {"name": "Controllers", "components": [
          {"type": "DamageNumberController", "fields": {)" + numberFields +
                                                                    R"(}},
          {"type": "AchievementController", "fields": {"_rootUI": {"path": "RuntimeCanvas"},
            "_spline": {"path": "Path"})" + achievementFields + R"(}}]}]}})");
    engine::Result<engine::GameObject*> root = assets_.Template(file);
    ASSERT_TRUE(root) << root.error();
    engine::GameObject& ui = app_.scene().Instantiate(*root.value(), nullptr);
    // Each Build points these members at the new UI and does not remove the earlier one, so the
    // helpers below look only at the newest canvas.
    canvas_ = ui.transform().Find("RuntimeCanvas");
    // Init needs the canvas found above, and it runs before the first frame so that the canvas,
    // presets, settings and state are in place by then.
    BaseCore::App::Init(nullptr, nullptr, canvas_, presets_, &settings_, &state_, nullptr, nullptr);
    numbers_ = ui.GetComponentInChildren<DamageNumberController>();
    achievements_ = ui.GetComponentInChildren<AchievementController>();
    app_.RunFrame();
  }

  // Lists a template for each region: Head, for example, gives the key _damageHitHead and the file
  // head.json. Every region entry ends in a comma and the last entry does not, so callers put
  // extra fields in front, each with its own trailing comma.
  std::string NumberTemplates() const {
    std::string fields;
    for (const char* region : {"Default", "Hips", "Chest", "Head", "Arm", "Leg"}) {
      std::string file = region;
      file[0] = static_cast<char>(file[0] - 'A' + 'a');
      fields += std::string(R"("_damageHit)") + region + R"(": {"asset": "ui/damage_numbers/)" +
                file + R"(.json"}, )";
    }
    return fields + R"("_textAchievement": {"asset": "ui/damage_numbers/critical_text.json"})";
  }

  // Skips objects already marked for destruction but still attached to the canvas. The result is
  // in child order, and the tests take back() as the newest number.
  std::vector<engine::FloatingNumber*> Numbers() const {
    std::vector<engine::FloatingNumber*> found;
    for (int i = 0; i < canvas_->childCount(); ++i)
      if (auto* number = canvas_->GetChild(i)->gameObject().GetComponent<engine::FloatingNumber>())
        if (!number->gameObject().destroyRequested()) found.push_back(number);
    return found;
  }
  int FlyingImages() const {
    int count = 0;
    for (int i = 0; i < canvas_->childCount(); ++i)
      if (canvas_->GetChild(i)->gameObject().GetComponent<UIAchievement>() &&
          !canvas_->GetChild(i)->gameObject().destroyRequested())
        ++count;
    return count;
  }

  engine::AssetStore gameAssets_{std::string(GRAVERUN_SOURCE_DIR) + "/assets"};
  // Declared after gameAssets_, so these references are destroyed before the store they were
  // loaded from.
  std::vector<engine::Ref<AchievementPreset>> presets_;
  BaseCore::Settings settings_;
  BaseCore::PlayerState state_;
  Level* level_ = nullptr;
  engine::Transform* canvas_ = nullptr;
  DamageNumberController* numbers_ = nullptr;
  AchievementController* achievements_ = nullptr;
  int builds_ = 0;
};

TEST_F(HitFeedbackTest, CriticalHitsOfOneFrameAreShownAFifthOfASecondApartInOrder) {
  Build("", "");
  Events::Achievement(Const::CriticalHitInHead);
  Events::Achievement(Const::CriticalHitInLeg);
  Events::Achievement("no_such_hit");
  // The reference follows the live counter, so the later checks see each change without asking
  // again.
  const AchievementCounter& counter = achievements_->CounterLevel();
  app_.RunFrame();
  EXPECT_EQ(counter.headShot, 1);
  EXPECT_EQ(counter.legShot, 0);
  // The second hit is due 0.2 s after the first: at about 0.15 s it is still waiting, at about
  // 0.25 s it has been counted.
  app_.RunSeconds(0.15f);
  EXPECT_EQ(counter.legShot, 0);
  app_.RunSeconds(0.1f);
  EXPECT_EQ(counter.legShot, 1);
  EXPECT_EQ(counter.coinCounterLegShot, 10);
  // Long enough for the third message to have had its turn as well.
  app_.RunSeconds(0.5f);
  // The unknown message answered no preset: nothing more is counted, no image flew.
  EXPECT_EQ(counter.headShot + counter.bodyBlast + counter.armShot + counter.legShot, 2);
  EXPECT_EQ(FlyingImages(), 0);

  // A newly created level starts its counts from zero.
  Events::LevelCreatedComplete(*level_, 0);
  EXPECT_EQ(counter.headShot, 0);
  EXPECT_EQ(counter.coinCounterHeadShot, 0);
}

TEST_F(HitFeedbackTest, AFlyingImagePopsUpThenFliesTheCurveAndGoesAtItsEnd) {
  Build("", R"(, "_useFlyingImages": true)");
  Events::Achievement(Const::CriticalHitInBody);
  app_.RunFrame();
  ASSERT_EQ(FlyingImages(), 1);
  UIAchievement* image = nullptr;
  for (int i = 0; i < canvas_->childCount(); ++i)
    if (auto* found = canvas_->GetChild(i)->gameObject().GetComponent<UIAchievement>())
      image = found;
  ASSERT_TRUE(image);
  // The image starts at scale zero, grows past 1.3 by about 0.27 s and settles at 1 by about 0.42
  // s. Its flight begins before the pop-up has settled.
  EXPECT_FLOAT_EQ(image->transform().localScale().x, 0.0f);
  app_.RunSeconds(0.05f);
  EXPECT_FALSE(image->Mover()->IsMoving());  // on the start of the curve, waiting
  app_.RunSeconds(0.22f);
  EXPECT_GT(image->transform().localScale().x, 1.3f);
  EXPECT_TRUE(image->Mover()->IsMoving());
  app_.RunSeconds(0.15f);
  EXPECT_NEAR(image->transform().localScale().x, 1.0f, 1e-3f);
  // The image may be destroyed during this run, so the pointer is not used again and only the
  // canvas is counted.
  app_.RunSeconds(2.0f);
  EXPECT_EQ(FlyingImages(), 0);
}

TEST_F(HitFeedbackTest, DamageNumbersScaleByAFactorBelowTheMultiplierAndNeedTheirSwitch) {
  Build(NumberTemplates(), "");
  // The templates are all present here, so the missing switch alone keeps the number from
  // appearing.
  numbers_->CreateDamageNumber(5.0f, glm::vec3(0.0f, 0.0f, 5.0f), LimbType::Head);
  EXPECT_TRUE(Numbers().empty());

  Build(R"("_activeTextDamageHit": true, )" + NumberTemplates(), "");
  std::set<float> shown;
  // The number is the damage times a random whole factor from 1 to 9, so 5 gives nine values from
  // 5 to 45. If the factors are equally likely, 200 draws miss one with a chance of well under one
  // in a million.
  for (int i = 0; i < 200; ++i) {
    numbers_->CreateDamageNumber(5.0f, glm::vec3(0.0f, 0.0f, 5.0f), LimbType::Head);
    shown.insert(Numbers().back()->number());
  }
  EXPECT_EQ(shown.size(), 9u);
  EXPECT_EQ(*shown.begin(), 5.0f);
  EXPECT_EQ(*shown.rbegin(), 45.0f);

  // A point straight ahead shows its number in the middle of the screen.
  const glm::vec3 middle = Numbers().back()->transform().position();
  EXPECT_NEAR(middle.x, 540.0f, 1.0f);
  EXPECT_NEAR(middle.y, 960.0f, 1.0f);
  app_.RunSeconds(1.5f);
  EXPECT_TRUE(Numbers().empty());

  // With a multiplier of 2 the only factor left is 1, so 7 stays 7. The loop repeats the draw
  // because a single one could match by luck.
  Build(R"("_activeTextDamageHit": true, "_scoreMultiplier": 2, )" + NumberTemplates(), "");
  for (int i = 0; i < 20; ++i) {
    numbers_->CreateDamageNumber(7.0f, glm::vec3(0.0f, 0.0f, 5.0f), LimbType::L_Foot);
    EXPECT_EQ(Numbers().back()->number(), 7.0f);
  }
}

TEST_F(HitFeedbackTest, CriticalTextsShowInShootingLevelsOnlyButMeleeHitsStillCount) {
  Build(R"("_activeTextAchievement": true, )" + NumberTemplates(), R"(, "_useFlyingImages": true)");
  Events::Achievement(Const::CriticalHitInArm);
  // No frame has run since the event, so the text is created within the call and does not wait in
  // the queue of hits.
  ASSERT_EQ(Numbers().size(), 1u);
  EXPECT_EQ(Numbers().back()->leftText(), "命中手臂");

  level_->GameType = BaseCore::GameType::MeleeCombat;
  Events::Achievement(Const::CriticalHitInHead);
  // Still the arm's text alone; the melee hit added none.
  EXPECT_EQ(Numbers().size(), 1u);
  app_.RunSeconds(0.5f);
  EXPECT_EQ(achievements_->CounterLevel().headShot, 1);
  EXPECT_EQ(achievements_->CounterLevel().armShot, 1);
  // Only a lower bound, because the arm's image may already have finished its flight.
  EXPECT_GE(FlyingImages(), 1);
}

}  // namespace
}  // namespace Game
