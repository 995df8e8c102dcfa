/*
 * Raises player events, calls AnimationController directly and checks how the hands and gun
 * animators respond. The fixture takes both animators from a shipped shotgun model and hands them
 * to the controller in SetUp. Switches, triggers and speeds change during the event or call, so
 * they are read at once, while animator states need frames to run first. Timing tests measure game
 * seconds with a small tolerance, as states are seen frame by frame.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/Events.h"
#include "engine/anim/animator.h"
#include "game/AnimationController.h"
#include "game/weapon/ObjectWeapon.h"
#include "tests/game/hands_test_support.h"

namespace Game {
namespace {

using BaseCore::Const;
using BaseCore::Events;
using BaseCore::StatePlayerType;
using BaseCore::WeaponType;

class HandsAnimationTest : public testing::HandsSceneTest {
 protected:
  // The base SetUp comes first because the player and model are created in its scene. Initiation
  // must follow the animator lookups, and one frame then runs before the test acts.
  void SetUp() override {
    HandsSceneTest::SetUp();
    player_ = &CreatePlayer();
    animation_ = player_->gameObject().GetComponentInChildren<AnimationController>();
    ASSERT_NE(animation_, nullptr);
    engine::GameObject& model =
        app_.scene().Instantiate(Template(shipped_, "weapons/models/shotgun.json"));
    weapon_ = model.GetComponent<Weapon::ObjectWeapon>();
    ASSERT_NE(weapon_, nullptr);
    hands_ = weapon_->AnimatorHands.Get();
    gun_ = weapon_->AnimatorGun.Get();
    ASSERT_NE(hands_, nullptr);
    ASSERT_NE(gun_, nullptr);
    animation_->Initiation(hands_, gun_);
    app_.RunFrame();
  }

  // Game seconds until the hands start looking the weapon over; -1 when they do not within
  // `maxSeconds`.
  float SecondsUntilInvestigate(float maxSeconds) {
    // A look already in progress would be measured as almost no wait, so tests that have seen one
    // let it end before calling this again.
    const float start = Now();
    const bool seen = RunUntil([&] { return hands_->IsInState("Investigate"); }, maxSeconds);
    return seen ? Now() - start : -1.0f;
  }

  // The switches both animators share, as "walk aim death" flags.
  std::string Switches(const engine::Animator& animator) const {
    return std::string(animator.GetBool(Const::ANIM_NAME_WALK) ? "walk" : "-") + " " +
           (animator.GetBool(Const::ANIM_NAME_AIMING) ? "aim" : "-") + " " +
           (animator.GetBool(Const::ANIM_NAME_DEATH) ? "death" : "-");
  }

  // These point into objects of the scene and are not owned here. They are null until SetUp has
  // run.
  Player* player_ = nullptr;
  AnimationController* animation_ = nullptr;
  Weapon::ObjectWeapon* weapon_ = nullptr;
  engine::Animator* hands_ = nullptr;
  engine::Animator* gun_ = nullptr;
};

TEST_F(HandsAnimationTest, PlayerEventsAndCallsSetTheSwitchesOnHandsAndGun) {
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* switches;
    bool idle;
  };
  // The steps run in order, each starting from the flags the last one left. Stopping clears the
  // aim as well as the walk, and death clears an aim that was still raised.
  const std::vector<Step> steps = {
      {"started moving", [] { Events::PlayerStartedMoving(); }, "walk - -", false},
      {"began aim", [] { Events::PlayerBeganAim(); }, "walk aim -", false},
      {"stopped", [] { Events::PlayerStopped(); }, "- - -", true},
      {"began aim", [] { Events::PlayerBeganAim(); }, "- aim -", false},
      {"dead", [&] { animation_->Dead(); }, "- - death", false},
      {"revive", [&] { animation_->Revive(); }, "- - -", true},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Switches(*hands_), step.switches) << step.what;
    // The gun must mirror the hands at each step, or the two models would drift apart on screen.
    EXPECT_EQ(Switches(*gun_), step.switches) << step.what;
    EXPECT_EQ(animation_->IsIdle(), step.idle) << step.what;
  }
}

TEST_F(HandsAnimationTest, ShotsAimsAndReloadsAnimateUntilThePlayerDies) {
  // The events carry no player state, so the test sets it by hand before raising them.
  player_->State = StatePlayerType::Aiming;
  Events::PlayerBeganAim();
  Events::PlayerShot();
  // The triggers are checked before a frame runs, and the Fire state after it.
  EXPECT_TRUE(hands_->GetTrigger(Const::ANIM_NAME_FIRE));
  EXPECT_TRUE(gun_->GetTrigger(Const::ANIM_NAME_FIRE));
  app_.RunFrame();
  EXPECT_TRUE(hands_->IsInState("Fire"));
  EXPECT_TRUE(gun_->IsInState("Fire"));
  // The shot ends back in the raised aim.
  app_.RunSeconds(0.5);
  EXPECT_TRUE(hands_->IsInState("Aim"));

  player_->State = StatePlayerType::Dead;
  animation_->Dead();
  // Lets the death animation get under way, so the later events have a chance to disturb it.
  app_.RunSeconds(1.0);
  Events::PlayerBeganAim();
  Events::PlayerShot();
  Events::PlayerReload();
  // None of the three events may leave a flag or trigger behind, as a pending one could pull the
  // hands out of Death on the next frame.
  EXPECT_FALSE(hands_->GetBool(Const::ANIM_NAME_AIMING));
  EXPECT_FALSE(hands_->GetTrigger(Const::ANIM_NAME_FIRE));
  EXPECT_FALSE(hands_->GetTrigger(Const::ANIM_NAME_RELOAD));
  app_.RunFrame();
  EXPECT_TRUE(hands_->IsInState("Death"));
}

TEST_F(HandsAnimationTest, ReloadSpeedStretchesTheClipToTheReloadTime) {
  // The shipped clip lasts the weapon's durationAnimReload, so the reload takes timeReload.
  Weapon::WeaponPresets& shotgun = WeaponOf(WeaponType::Shotgun);
  // Brings the settings up to date before timeReload is read from them.
  shotgun.UpdateShootingSettings();
  const float timeReload = shotgun.settings.timeReload;
  // Keeps the measured time well above the 0.05 s tolerance used below.
  ASSERT_GT(timeReload, 0.5f);
  Events::PlayerReload();
  // Timing starts at the event, so the short move into the Reload state is part of the measured
  // time.
  const float start = Now();
  ASSERT_TRUE(RunUntil([&] { return hands_->IsInState("Reload"); }, 0.1f));
  ASSERT_TRUE(RunUntil([&] { return !hands_->IsInState("Reload"); }, 5.0f));
  EXPECT_NEAR(Now() - start, timeReload, 0.05f);
  EXPECT_FALSE(gun_->IsInState("Reload"));

  struct Case {
    float timeReload;
    float durationAnimReload;
    float speed;
  };
  // The speed is durationAnimReload divided by timeReload, not below 0.1: 1.0 / 2.0 gives 0.5 and
  // 1.0 / 0.5 gives 2. A zero or negative reload time, or a zero clip length, gives 0.1, so the
  // clip neither stops nor runs backwards.
  for (const Case& c : {Case{2.0f, 1.0f, 0.5f}, Case{0.5f, 1.0f, 2.0f}, Case{0.0f, 1.0f, 0.1f},
                        Case{-1.0f, 1.0f, 0.1f}, Case{1.0f, 0.0f, 0.1f}}) {
    shotgun.settings.timeReload = c.timeReload;
    shotgun.settings.durationAnimReload = c.durationAnimReload;
    // The speed is worked out when the event arrives, so each case raises it again after changing
    // the settings. No frame is needed.
    Events::PlayerReload();
    EXPECT_FLOAT_EQ(animation_->SpeedAnimReload(), c.speed) << c.timeReload;
    EXPECT_FLOAT_EQ(hands_->GetFloat(Const::SPEED_ANIM_RELOAD), c.speed) << c.timeReload;
    EXPECT_FLOAT_EQ(gun_->GetFloat(Const::SPEED_ANIM_RELOAD), c.speed) << c.timeReload;
  }
}

TEST_F(HandsAnimationTest, IdleLooksTheWeaponOverFirstSoonThenEveryFiveToEightSeconds) {
  animation_->Revive();
  EXPECT_NEAR(SecondsUntilInvestigate(3.0f), AnimationController::kFirstIdleSeconds, 0.05f);
  ASSERT_TRUE(RunUntil([&] { return !hands_->IsInState("Investigate"); }, 5.0f));
  // Several rounds show that the loop starts a new wait after each look, not just once.
  for (int wait = 0; wait < 3; ++wait) {
    const float seconds = SecondsUntilInvestigate(10.0f);
    // The wait starts when the previous look began, 2 s of clip ago.
    EXPECT_GE(seconds, AnimationController::kInvestigateMinSeconds - 2.1f) << wait;
    // Both bounds allow 0.1 s of slack: with a longest wait of 8 s, 6 s remain after the 2 s look,
    // and the limit is 6.1.
    EXPECT_LE(seconds, AnimationController::kInvestigateMaxSeconds - 1.9f) << wait;
    ASSERT_TRUE(RunUntil([&] { return !hands_->IsInState("Investigate"); }, 5.0f));
  }
}

TEST_F(HandsAnimationTest, WalkingStopsTheIdleLoopAndStoppingRestartsItWithTheLongWait) {
  animation_->Revive();
  app_.RunSeconds(0.5);
  Events::PlayerStartedMoving();
  // Ten seconds is longer than the longest idle wait, so -1 means that walking cancelled the look
  // rather than delayed it.
  EXPECT_EQ(SecondsUntilInvestigate(10.0f), -1.0f);
  EXPECT_TRUE(hands_->IsInState("Walk"));

  Events::PlayerStopped();
  const float seconds = SecondsUntilInvestigate(10.0f);
  // No look has played since the stop, so the whole wait is measured and no clip time is taken
  // off.
  EXPECT_GE(seconds, AnimationController::kInvestigateMinSeconds - 0.05f);
  EXPECT_LE(seconds, AnimationController::kInvestigateMaxSeconds + 0.05f);

  // Only a revival brings the short first wait back.
  ASSERT_TRUE(RunUntil([&] { return !hands_->IsInState("Investigate"); }, 5.0f));
  animation_->Revive();
  EXPECT_NEAR(SecondsUntilInvestigate(3.0f), AnimationController::kFirstIdleSeconds, 0.05f);
}

TEST_F(HandsAnimationTest, AMeleeLevelLeavesTheHandsAloneButTheLegKicks) {
  // The kind of level changes after Initiation, so the controller has to check it when an event or
  // call arrives.
  level_->GameType = BaseCore::GameType::MeleeCombat;
  player_->State = StatePlayerType::Aiming;
  Events::PlayerStartedMoving();
  Events::PlayerBeganAim();
  Events::PlayerShot();
  Events::PlayerReload();
  animation_->Dead();
  animation_->Revive();
  Events::PlayerStopped();
  // Long enough for an idle look to begin if the loop were running.
  app_.RunSeconds(10.0);
  for (const engine::Animator* animator : {hands_, gun_}) {
    EXPECT_EQ(Switches(*animator), "- - -");
    EXPECT_FALSE(animator->GetTrigger(Const::ANIM_NAME_FIRE));
    EXPECT_FALSE(animator->GetTrigger(Const::ANIM_NAME_RELOAD));
    // The reload event did not touch the speed, which is still 1.
    EXPECT_FLOAT_EQ(animator->GetFloat(Const::SPEED_ANIM_RELOAD), 1.0f);
  }
  EXPECT_TRUE(hands_->IsInState("Idle"));
  // IsIdle reports the controller's own idle loop, which never started here, although the animator
  // rests in its Idle state.
  EXPECT_FALSE(animation_->IsIdle());

  animation_->LegKick();
  app_.RunFrame();
  EXPECT_TRUE(hands_->IsInState("LegKick"));
}

}  // namespace
}  // namespace Game
