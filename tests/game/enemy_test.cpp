/*
 * Puts small template zombies in front of a player, drives them by direct calls such as shots,
 * blows, blasts and lost limbs, and checks state, animation, mover and ragdoll as simulated time
 * passes. Calls take effect at once, while flinches, knock-downs and deaths finish after a delay,
 * so many checks sit just before or just after such a moment. Fall chance, settings and the player
 * are shared through the base fixture and have to be set before the step they influence. A second
 * fixture covers what is seen: rig parameters, faces and accessories.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/marionette.h"
#include "engine/tween/tweens.h"
#include "game/zombie/AccessoriesController.h"
#include "game/zombie/AnimationControllerEnemy.h"
#include "game/zombie/EmotionController.h"
#include "game/zombie/EnemyMover.h"
#include "game/zombie/StartingPathEnemy.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using BaseCore::AchievementType;
using BaseCore::AnimationType;
using BaseCore::Events;
using BaseCore::LimbType;
using engine::MarionetteState;
using Zombie::Enemy;
using Zombie::StateEnemyType;

// The plain zombie of these tests has 20 hit points and walks. A body shot makes it flinch; tests
// that need a knock-down ask for it with UseFallChance(100).
class EnemyTest : public testing::ZombieSceneTest {
 protected:
  // The marionette's state is that of the ragdoll and not of the zombie: Dead means limp, which a
  // living zombie that was knocked down also is.
  static engine::Marionette& MarionetteOf(Enemy& zombie) { return *zombie.Marionette; }
  static AnimationType Animation(Enemy& zombie) {
    return zombie.AnimationController()->CurrentAnimation();
  }
};

TEST_F(EnemyTest, InitiationBlendsTheRagdollToTheDefaultSettingAndWakesOnMovement) {
  Enemy& zombie = CreateZombie();
  engine::Marionette& marionette = MarionetteOf(zombie);
  // The blend has only begun here. 1.8 seconds are enough to complete it, which is why other tests
  // wait about as long before they look at weights.
  EXPECT_LT(marionette.pinWeight(), 0.7f);
  app_.RunSeconds(1.8);
  EXPECT_FLOAT_EQ(marionette.mappingWeight(), 1.0f);
  EXPECT_FLOAT_EQ(marionette.pinWeight(), 0.7f);
  EXPECT_EQ(zombie.FullHp(), 20.0f);

  auto* face = zombie.gameObject().GetComponent<Zombie::EmotionController>();
  // The face sleeps until the activation below, which changes face, state, animation and mover
  // without a frame in between.
  EXPECT_EQ(face->Shown(), BaseCore::EmotionType::Sleepy);
  int started = 0;
  zombie.OnStartedMoving.AddListener([&] { ++started; });
  zombie.ActivateBehavior(*player_);
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_EQ(face->Shown(), BaseCore::EmotionType::Angry);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Animation(zombie), AnimationType::Walk);
  EXPECT_TRUE(zombie.Mover()->IsMove());
  EXPECT_FLOAT_EQ(zombie.Mover()->Speed(), 0.3f);
}

TEST_F(EnemyTest, BehavioursStartAsTheirTriggersSay) {
  struct Case {
    std::string behavior;
    StateEnemyType afterActivation;
    StateEnemyType afterFirstShot;
    AnimationType animation;
  };
  // The ShotTo kinds wait until the first shot. The HitTo kinds wait through it as well, since a
  // shot is not their trigger. Walk and Run are already moving, so the shot changes nothing for
  // them, and Hanging stays in Default throughout.
  const std::vector<Case> cases = {
      {"Walk", StateEnemyType::Moving, StateEnemyType::Moving, AnimationType::Walk},
      {"Run", StateEnemyType::Moving, StateEnemyType::Moving, AnimationType::Run},
      {"ShotToWalk", StateEnemyType::Waiting, StateEnemyType::Moving, AnimationType::Walk},
      {"ShotToRun", StateEnemyType::Waiting, StateEnemyType::Moving, AnimationType::Run},
      {"HitToWalk", StateEnemyType::Waiting, StateEnemyType::Waiting, AnimationType::Idle},
      {"HitToRun", StateEnemyType::Waiting, StateEnemyType::Waiting, AnimationType::Idle},
      {"Hanging", StateEnemyType::Default, StateEnemyType::Default, AnimationType::Idle},
  };
  for (const Case& c : cases) {
    // The fragment is pasted among the component's JSON fields, for example "_behavior": "Walk".
    Enemy& zombie = CreateZombie(R"("_behavior": ")" + c.behavior + R"(")", 10.0f + zombies_);
    zombie.ActivateBehavior(*player_);
    EXPECT_EQ(zombie.State(), c.afterActivation) << c.behavior;
    // Called directly, so the reaction to the trigger is seen without damage or a flinch.
    zombie.FirstShot();
    EXPECT_EQ(zombie.State(), c.afterFirstShot) << c.behavior;
    EXPECT_EQ(Animation(zombie), c.animation) << c.behavior;
  }
}

TEST_F(EnemyTest, HangingZombieStaysAwakeAndIsNeverKnockedDown) {
  // With a certain fall, staying up can only come from the hanging behaviour.
  UseFallChance(100);
  Enemy& zombie = CreateZombie(R"("_behavior": "Hanging")");
  // Sleeping switches off the object of an ordinary zombie, as the walker below shows; a hanging
  // one ignores it.
  zombie.ToSleep();
  EXPECT_TRUE(zombie.gameObject().activeSelf());
  zombie.ActivateBehavior(*player_);
  Shoot(zombie, 5.0f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Hit);
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Alive);

  Enemy& walker = CreateZombie("", 12.0f);
  walker.ToSleep();
  EXPECT_FALSE(walker.gameObject().activeSelf());
  walker.Awaken();
  EXPECT_TRUE(walker.gameObject().activeSelf());
}

TEST_F(EnemyTest, RoofFallHoldsTheZombieUntilItLandsEvenWhenShot) {
  Enemy& zombie = CreateZombie(R"("_behavior": "FallingFromRoofToRun")");
  zombie.ActivateBehavior(*player_);
  // Waiting and falling from the roof hold together from the activation on, before the fall is
  // seen in the animation.
  EXPECT_EQ(zombie.State(), StateEnemyType::Waiting);
  EXPECT_TRUE(zombie.IsFallingFromRoof());
  Shoot(zombie, 2.0f);
  // The shot costs its 2 of 20 points but must not set the zombie off before it has landed.
  EXPECT_FLOAT_EQ(zombie.Hp(), 18.0f);
  EXPECT_FALSE(zombie.Mover()->IsMove());
  // The times add up: at 0.8 seconds it is still coming down, at 2.3 it has landed and runs.
  app_.RunSeconds(0.8);
  EXPECT_EQ(Animation(zombie), AnimationType::FallDown);
  app_.RunSeconds(1.5);
  EXPECT_FALSE(zombie.IsFallingFromRoof());
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_EQ(Animation(zombie), AnimationType::Run);
  // Runs, but at walking speed.
  EXPECT_FLOAT_EQ(zombie.Mover()->Speed(), 0.3f);
}

TEST_F(EnemyTest, AttackHurtsThePlayerOnlyWhileInReachAndStopsWhenThePlayerDies) {
  Enemy& zombie = CreateZombie("", 2.0f);
  // A zombie that was not activated does no harm, even when the blow itself is called.
  zombie.Attack();
  EXPECT_EQ(player_->Hp(), 10);
  zombie.ActivateBehavior(*player_);
  app_.RunFrame();
  EXPECT_EQ(zombie.State(), StateEnemyType::Attacking);
  EXPECT_EQ(Animation(zombie), AnimationType::Attack);
  EXPECT_FALSE(zombie.Mover()->IsMove());
  // The blow is called by hand, so the test does not depend on the timing of the animation. It
  // takes one point, 10 to 9.
  zombie.Attack();
  EXPECT_EQ(player_->Hp(), 9);

  // From 2 to 7 apart, which is out of reach.
  player_->Transform->SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
  app_.RunFrame();
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_TRUE(zombie.Mover()->IsMove());

  player_->Transform->SetPosition(glm::vec3(0.0f));
  // Lets the zombie notice that the player is back, so the blows below land. Each takes a point,
  // so the loop ends when the player's points are used up.
  app_.RunFrame();
  while (player_->State != BaseCore::StatePlayerType::Dead)
    zombie.Attack();
  app_.RunFrame();
  // A dead player ends the fight for the zombie: it is inactive and idle instead of waiting for a
  // new target.
  EXPECT_EQ(zombie.State(), StateEnemyType::Default);
  EXPECT_FALSE(zombie.IsActive());
  EXPECT_EQ(Animation(zombie), AnimationType::Idle);
  EXPECT_FALSE(zombie.IsAttacking());
}

TEST_F(EnemyTest, FlinchFromAShotComesBackToMovingAfterHalfASecond) {
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  // Lets the opening blend finish, so the drop of the pin weight from 0.7 to 0.2 comes from the
  // shot.
  app_.RunSeconds(2.0);
  Shoot(zombie, 5.0f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Hit);
  EXPECT_FLOAT_EQ(MarionetteOf(zombie).pinWeight(), 0.2f);
  EXPECT_FALSE(MarionetteOf(zombie).angularLimits());
  // The mover's falling flag is also set during a mere flinch and is cleared when the flinch ends.
  EXPECT_TRUE(zombie.Mover()->IsFalling);
  app_.RunSeconds(0.45);
  // A second shot restarts the half second.
  Shoot(zombie, 1.0f);
  // The second shot fell at 0.45, so this is 0.9 after the first, whose own half second would be
  // over. At 1.0 the second one's is over too.
  app_.RunSeconds(0.45);
  EXPECT_EQ(zombie.State(), StateEnemyType::Hit);
  app_.RunSeconds(0.1);
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_FALSE(zombie.Mover()->IsFalling);
  EXPECT_TRUE(MarionetteOf(zombie).angularLimits());
  // State and joint limits come back at once, but the pin weight climbs back gradually.
  app_.RunSeconds(1.8);
  EXPECT_FLOAT_EQ(MarionetteOf(zombie).pinWeight(), 0.7f);
}

TEST_F(EnemyTest, KnockDownGoesLimpPushesTheLimbAndStandsUpAtTheHips) {
  UseFallChance(100);
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  Zombie::Limb& leg = LimbOf(zombie, "LeftLeg");
  zombie.TakeDamage(leg, 5.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Dead);
  EXPECT_EQ(Animation(zombie), AnimationType::FallingBack);
  // ForcePush 2 times the multiplier 1; the height gets DropTop 1 first.
  EXPECT_NEAR(leg.Rigidbody->velocity().z, 2.0f, 1e-3f);
  // The push (0, 0, 1) becomes (0, 1, 1) with the added height and, times 2, gives the velocity
  // (0, 2, 2).
  EXPECT_NEAR(leg.Rigidbody->velocity().y, 2.0f, 0.1f);

  // Lying: no flinch, no second knock-down.
  Shoot(zombie, 1.0f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
  app_.RunSeconds(1.1);
  // Only the ragdoll has stiffened again here; the zombie starts moving later, within the next two
  // seconds.
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Alive);
  // The root is brought to the hips, so the body gets up where it lies and not where it was hit.
  EXPECT_EQ(zombie.Transform->position(), zombie.Hips->position());
  app_.RunSeconds(2.0);
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_FALSE(zombie.Mover()->IsFalling);
}

TEST_F(EnemyTest, AZombieOnAStartingPathNeverFalls) {
  UseFallChance(100);
  Enemy& zombie = CreateZombie();
  auto& path = zombie.gameObject().AddComponent<Zombie::StartingPathEnemy>();
  path.Path = {player_->Transform};
  // Looked up at creation: a fresh zombie carrying its path from the start.
  engine::GameObject& copy = app_.scene().Instantiate(zombie.gameObject());
  Enemy& walker = *copy.GetComponent<Enemy>();
  app_.RunFrame();
  // Without the path the walker would be an ordinary zombie and the check below would say nothing
  // about paths.
  ASSERT_TRUE(walker.IsStartingPath());
  walker.ActivateBehavior(*player_);
  Shoot(walker, 5.0f);
  // Hit and not Falling, although the fall chance is 100.
  EXPECT_EQ(walker.State(), StateEnemyType::Hit);
}

TEST_F(EnemyTest, DistanceClassesAreBoundedStrictly) {
  settings_.Logic.ParamsShortDistance.value = 999.0f;  // never consulted
  // A distance equal to a bound belongs to the nearer class: 5 is still Short and 5.01 Middle, 10
  // is still Middle and 10.5 Long.
  settings_.Logic.ParamsMiddleDistance.value = 5.0f;
  settings_.Logic.ParamsLongDistance.value = 10.0f;
  Enemy& zombie = CreateZombie();
  const std::vector<std::pair<float, BaseCore::DistanceType>> cases = {
      {0.0f, BaseCore::DistanceType::Short},   {5.0f, BaseCore::DistanceType::Short},
      {5.01f, BaseCore::DistanceType::Middle}, {10.0f, BaseCore::DistanceType::Middle},
      {10.5f, BaseCore::DistanceType::Long},
  };
  for (const auto& [distance, kind] : cases)
    EXPECT_EQ(zombie.GetDistanceParametersByDistance(distance).typeDistance, kind) << distance;
}

TEST_F(EnemyTest, DeathRunsInOrderAndOnlyOnce) {
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(1.8);
  std::vector<std::string> heard;
  // Looks at the zombie inside the callback, as its state changes straight after. Listeners must
  // find it alive and not yet in the Dead state.
  Events::EnemyDead.Subscribe(this, [&](Enemy& dead) {
    heard.push_back(dead.IsAlive() && dead.State() != StateEnemyType::Dead ? "dead while alive"
                                                                           : "dead too late");
  });
  Shoot(zombie, 20.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"dead while alive"});
  EXPECT_FALSE(zombie.IsAlive());
  EXPECT_TRUE(zombie.IsDie());
  EXPECT_EQ(zombie.Hp(), 0.0f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Dead);
  EXPECT_EQ(Animation(zombie), AnimationType::Death);
  // Right after death the zombie can still be tracked and the ragdoll is still stiff, so that the
  // death animation can play on it.
  EXPECT_TRUE(zombie.CanBeTracked());
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Alive);

  // Three different ways to die again; none may raise the event a second time or change the state.
  zombie.Kill();
  zombie.TakeDieDamage();
  Shoot(zombie, 5.0f);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(zombie.State(), StateEnemyType::Dead);

  // Tracking has ended by 1.55 seconds after death, and by 1.75 the ragdoll is limp with nothing
  // pinning it.
  app_.RunSeconds(1.55);
  EXPECT_FALSE(zombie.CanBeTracked());
  app_.RunSeconds(0.2);
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Dead);
  EXPECT_FLOAT_EQ(MarionetteOf(zombie).pinWeight(), 0.0f);
  // The callback refers to the local list, so it must be gone before the test returns. An ASSERT
  // placed after the subscription could return early and skip this.
  Events::EnemyDead.Unsubscribe(this);
}

TEST_F(EnemyTest, LostLimbsKillOrMakeTheZombieCrawl) {
  struct Case {
    // The limbs in the order they are lost, each with the attached flag that is handed to
    // BodyLimbWasDestroyed.
    std::vector<std::pair<LimbType, bool>> lost;
    bool dies;
    bool crawls;
  };
  using L = LimbType;
  // Hips and chest kill even when flagged as attached, the head only when it is not. Both lower
  // arms may go, but a lower leg on top of them kills. One or both lower legs alone make a
  // crawler, and a lower arm after both legs kills even when flagged as attached. Upper arm, hand
  // and foot change nothing.
  const std::vector<Case> cases = {
      {{{L::Hips, true}}, true, false},
      {{{L::Chest, true}}, true, false},
      {{{L::Head, false}}, true, false},
      {{{L::Head, true}}, false, false},
      {{{L::R_LowerArm, false}, {L::L_LowerArm, false}}, false, false},
      {{{L::R_LowerArm, false}, {L::L_LowerArm, false}, {L::L_LowerLeg, false}}, true, false},
      {{{L::L_LowerLeg, false}}, false, true},
      {{{L::L_LowerLeg, false}, {L::R_LowerLeg, false}}, false, true},
      {{{L::L_LowerLeg, false}, {L::R_LowerLeg, false}, {L::R_LowerArm, true}}, true, false},
      {{{L::R_UpperArm, true}, {L::R_Hand, true}, {L::L_Foot, true}}, false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    Enemy& zombie = CreateZombie("", 10.0f + static_cast<float>(i));
    zombie.ActivateBehavior(*player_);
    // Reported one after another, so in the longer rows the zombie is still alive until the last
    // limb tips the balance.
    for (const auto& [type, attached] : cases[i].lost)
      zombie.BodyLimbWasDestroyed(type, attached);
    EXPECT_EQ(!zombie.IsAlive(), cases[i].dies) << i;
    // A zombie that dies of a lost leg must not be left in the crawl either, so this is checked
    // for the dying rows too.
    EXPECT_EQ(Animation(zombie) == AnimationType::Crawl, cases[i].crawls) << i;
  }
}

TEST_F(EnemyTest, ACrawlingZombieIsNotKnockedDownByAShot) {
  UseFallChance(100);
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  zombie.BodyLimbWasDestroyed(LimbType::R_LowerLeg, false);
  Shoot(zombie, 5.0f);
  EXPECT_FLOAT_EQ(zombie.Hp(), 15.0f);
  // Still Moving and not Hit: the crawler takes the 5 points of damage without falling or
  // flinching.
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
}

// A zombie cut down to a crawler while it strikes used to fall back to crawling on the spot
// without striking or moving again: a stand nobody could finish.
TEST_F(EnemyTest, AZombieLosingItsLegsWhileStrikingStrikesOnAndCrawlsWhenThePlayerLeaves) {
  Enemy& zombie = CreateZombie("", 2.0f);
  zombie.ActivateBehavior(*player_);
  app_.RunFrame();
  ASSERT_EQ(zombie.State(), StateEnemyType::Attacking);
  // The legs go one at a time with a frame after each, since the first already makes a crawler and
  // the second must not disturb the strike either.
  for (LimbType leg : {LimbType::L_LowerLeg, LimbType::R_LowerLeg}) {
    zombie.BodyLimbWasDestroyed(leg, false);
    app_.RunFrame();
    EXPECT_EQ(zombie.State(), StateEnemyType::Attacking);
    EXPECT_EQ(Animation(zombie), AnimationType::Attack);
    EXPECT_FALSE(zombie.Mover()->IsMove());
  }
  zombie.Attack();
  EXPECT_EQ(player_->Hp(), 9);

  // Crawling shows only now, when the player is out of reach and the zombie has to move again.
  player_->Transform->SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
  app_.RunFrame();
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
  EXPECT_EQ(Animation(zombie), AnimationType::Crawl);
  EXPECT_TRUE(zombie.Mover()->IsMove());
}

TEST_F(EnemyTest, ALegLostDuringAMeleeFlinchLeavesTheZombieCrawlingOn) {
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  // The last argument pairs the direction of the blow with its force.
  zombie.TakeDamageFromMelee(LimbOf(zombie, "Hips"), 1.0f, {glm::vec3(1.0f, 0.0f, 0.0f), 2.0f});
  ASSERT_EQ(zombie.State(), StateEnemyType::Hit);
  // The flinch is still running here. When it ends, a melee victim would normally start to run,
  // and the lost leg must win over that.
  zombie.BodyLimbWasDestroyed(LimbType::L_LowerLeg, false);
  app_.RunSeconds(1.55);
  EXPECT_EQ(Animation(zombie), AnimationType::Crawl);
  EXPECT_TRUE(zombie.Mover()->IsMove());

  // A waiting zombie whose first shot takes a leg sets off crawling.
  Enemy& waiting = CreateZombie(R"("_behavior": "ShotToWalk")", 12.0f);
  waiting.ActivateBehavior(*player_);
  // The leg goes before the trigger, so FirstShot has to choose the crawl over the walk it was
  // authored with.
  waiting.BodyLimbWasDestroyed(LimbType::R_LowerLeg, false);
  waiting.FirstShot();
  EXPECT_EQ(waiting.State(), StateEnemyType::Moving);
  EXPECT_EQ(Animation(waiting), AnimationType::Crawl);
}

TEST_F(EnemyTest, EachCriticalHitMessageIsRaisedOncePerZombie) {
  Enemy& zombie = CreateZombie();
  std::vector<std::string> heard;
  // Copies the text, since a string_view need not outlive the call that passes it.
  Events::Achievement.Subscribe(this,
                                [&](std::string_view message) { heard.emplace_back(message); });
  // Nine reports give four messages: left and right share one for arms and one for legs, the
  // second head hit is silent, and Not raises nothing.
  for (AchievementType kind :
       {AchievementType::CriticalHitInRightArm, AchievementType::CriticalHitInLeftArm,
        AchievementType::CriticalHitInRightArm, AchievementType::Not,
        AchievementType::CriticalHitInHead, AchievementType::CriticalHitInLeftLeg,
        AchievementType::CriticalHitInRightLeg, AchievementType::CriticalHitInBody,
        AchievementType::CriticalHitInHead})
    zombie.CheckAchievement(kind);
  EXPECT_EQ(heard, (std::vector<std::string>{"critical_hit_in_arm", "critical_hit_in_head",
                                             "critical_hit_in_leg", "critical_hit_in_body"}));
  Events::Achievement.Unsubscribe(this);
}

TEST_F(EnemyTest, MeleeBlowTakesAShareOfTheFullHitPointsAndTurnsTheZombieIntoARunner) {
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  zombie.TakeDamageFromMelee(LimbOf(zombie, "Hips"), 100.0f, {glm::vec3(1.0f, 0.0f, 0.0f), 2.0f});
  // The blow takes between 15% and 50% of the full 20 points plus one more, leaving 9 to 16. The
  // 100 passed in is not subtracted, or nothing would be left.
  EXPECT_GE(zombie.Hp(), 20.0f - 20.0f * 0.5f - 1.0f);
  EXPECT_LE(zombie.Hp(), 20.0f - 20.0f * 0.15f - 1.0f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Hit);
  EXPECT_EQ(zombie.Behavior(), BaseCore::BehaviorType::Run);
  EXPECT_FALSE(zombie.Mover()->IsMove());
  // A melee flinch lasts about three times as long as the half second after a shot.
  app_.RunSeconds(1.55);
  // Unlike after a shot, the state ends as Default and not Moving, although the zombie is running;
  // the mover tells whether it moves.
  EXPECT_EQ(zombie.State(), StateEnemyType::Default);
  EXPECT_EQ(Animation(zombie), AnimationType::Run);
  EXPECT_TRUE(zombie.Mover()->IsMove());
  // The new runner keeps the walking speed.
  EXPECT_FLOAT_EQ(zombie.Mover()->Speed(), 0.3f);
}

TEST_F(EnemyTest, LethalMeleeBlowGoesLimpAtOnceAndDiesASecondLaterWithoutADeathAnimation) {
  Enemy& zombie = CreateZombie(R"("_hp": 1)");
  zombie.ActivateBehavior(*player_);
  zombie.TakeDamageFromMelee(LimbOf(zombie, "Hips"), 1.0f, {glm::vec3(1.0f, 0.0f, 0.0f), 2.0f});
  EXPECT_EQ(zombie.Hp(), 0.0f);
  EXPECT_EQ(MarionetteOf(zombie).state(), MarionetteState::Dead);
  // No hit points are left and the ragdoll is limp, yet the zombie counts as alive until the
  // delayed death. Code that checks only one of the two sees a different answer during that
  // second.
  EXPECT_TRUE(zombie.IsAlive());
  EXPECT_NEAR(zombie.Hips->gameObject().GetComponent<engine::Rigidbody>()->velocity().x, 2.0f,
              1e-3f);
  // A second blow on no hit points is ignored.
  zombie.TakeDamageFromMelee(LimbOf(zombie, "Hips"), 1.0f, {});
  app_.RunSeconds(1.05);
  EXPECT_FALSE(zombie.IsAlive());
  // The body already lies limp, so there is no death animation to play.
  EXPECT_NE(Animation(zombie), AnimationType::Death);
}

TEST_F(EnemyTest, MeleeZombieNeverChangesItsRagdoll) {
  Enemy& zombie = CreateZombie(R"("_isFromMelee": true)");
  // Long enough for an ordinary zombie's pin weight to have risen to 0.7. The shot below would
  // bring that down to 0.2 and lift the joint limits.
  app_.RunSeconds(2.0);
  EXPECT_FLOAT_EQ(MarionetteOf(zombie).pinWeight(), 0.1f);
  Shoot(zombie, 5.0f);
  EXPECT_FLOAT_EQ(MarionetteOf(zombie).pinWeight(), 0.1f);
  EXPECT_TRUE(MarionetteOf(zombie).angularLimits());
}

TEST_F(EnemyTest, BombLeavesOneHitPointSoTheNextHitKills) {
  Enemy& zombie = CreateZombie();
  // Takes the points from 20 down to 1 but does not kill by itself.
  zombie.TakeBombDamage();
  EXPECT_EQ(zombie.Hp(), 1.0f);
  Shoot(zombie, 1.0f);
  EXPECT_FALSE(zombie.IsAlive());
}

TEST_F(EnemyTest, ExplosionsPushTheListedBodiesAndKillOrKnockDown) {
  Enemy& zombie = CreateZombie();
  zombie.ActivateBehavior(*player_);
  // The last argument says whether the blast kills; without it the zombie is knocked down.
  zombie.TakeExplosion(glm::vec3(1.0f, 0.0f, 0.0f), 3.0f, false);
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
  EXPECT_TRUE(zombie.IsAlive());
  // 2F / n with two bodies: 3 along x; the lift of 1 to 2 is shared the same way.
  auto* hips = zombie.Hips->gameObject().GetComponent<engine::Rigidbody>();
  EXPECT_NEAR(hips->velocity().x, 3.0f, 1e-3f);
  // The lift is drawn between 1 and 2, so times 2 * 3 / 2 it gives 3 to 6, widened by 0.1 on each
  // side.
  EXPECT_GE(hips->velocity().y, 2.9f);
  EXPECT_LE(hips->velocity().y, 6.1f);

  zombie.TakeExplosion(glm::vec3(1.0f, 0.0f, 0.0f), 3.0f, true);
  EXPECT_FALSE(zombie.IsAlive());
  // A harmless blast on the dead body lays it down; it never comes back.
  zombie.TakeExplosion(glm::vec3(1.0f, 0.0f, 0.0f), 3.0f, false);
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
  // Well past the time a living zombie needs to stand up and walk on, so a stand-up left pending
  // would show here.
  app_.RunSeconds(4.0);
  EXPECT_FALSE(zombie.IsAlive());
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
  zombie.Kill();
  EXPECT_EQ(zombie.State(), StateEnemyType::Falling);
}

TEST_F(EnemyTest, ZombieDestroyedMidKnockDownOrMidDeathLeavesNothingRunning) {
  UseFallChance(100);
  // Each round destroys a zombie while a different delayed step is pending, 0.3 seconds after it
  // began.
  for (int moment = 0; moment < 3; ++moment) {
    Enemy& zombie = CreateZombie("", 10.0f + moment);
    zombie.ActivateBehavior(*player_);
    if (moment == 0) Shoot(zombie, 5.0f);   // lying, stand-up pending
    if (moment == 1) Shoot(zombie, 25.0f);  // dying, smooth death running
    if (moment == 2) {
      // Turned off for good, which is fine because this is the last round.
      UseFallChance(0);
      Shoot(zombie, 5.0f);  // flinching, reset pending
    }
    app_.RunSeconds(0.3);
    app_.scene().Destroy(zombie.gameObject());
    // Outlasts the pending steps, so one that still ran would now act on a destroyed zombie.
    app_.RunSeconds(5.0);
  }
  EXPECT_EQ(app_.scene().GetSystem<engine::Tweens>().activeCount(), 0);
}

}  // namespace
}  // namespace Game

namespace Game {
namespace {

using BaseCore::AnimationType;
using BaseCore::EmotionType;
using Zombie::Enemy;

// Checks the parts that are seen. The rig's controller is loaded from the shipped assets, while
// the small templates are written for each test.
class EnemyLooksTest : public testing::ZombieSceneTest {
 protected:
  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(EnemyLooksTest, AnimationRequestsSetTheRigParameters) {
  // The shipped controller is used so that the parameter names are checked against the real rig.
  engine::Result<engine::AnimatorController*> controller =
      assets_.Load<engine::AnimatorController>("enemies/rig/humanoid_animator.json");
  ASSERT_TRUE(controller.ok()) << controller.error();
  BaseCore::testing::WriteText(folder_.path() / "model.json", R"({"template": {
  "name": "Model", "components": [
    {"type": "Animator"},
    {"type": "AnimationControllerEnemy", "fields": {"_animator": {"path": ""}}}]}})");
  engine::AssetStore store(folder_.path());
  engine::GameObject& model = app_.scene().Instantiate(Template(store, "model.json"));
  auto& animator = *model.GetComponent<engine::Animator>();
  // The template names no controller, so it has to be set before the first request.
  animator.SetController(controller.value());
  auto& front = *model.GetComponent<Zombie::AnimationControllerEnemy>();

  front.Play(AnimationType::Crawl);
  front.Play(AnimationType::Run);
  // Only death and attack stop a crawl.
  EXPECT_TRUE(animator.GetBool("IsCrawl"));
  EXPECT_TRUE(animator.GetBool("IsRun"));
  EXPECT_FALSE(animator.GetBool("IsWalk"));
  // The parameters change during the call, so no frame is needed between a request and its check.
  front.Play(AnimationType::Attack);
  EXPECT_FALSE(animator.GetBool("IsCrawl"));
  EXPECT_TRUE(animator.GetBool("IsAttack"));
  front.Play(AnimationType::Idle);
  EXPECT_TRUE(animator.GetBool("IsIdle"));
  EXPECT_FALSE(animator.GetBool("IsAttack"));

  // A hit borrows the falling-back flag, which stays set until TurnOffFalling clears it.
  front.Play(AnimationType::Hit);
  EXPECT_TRUE(front.IsFalling());
  EXPECT_TRUE(animator.GetBool("isFallingBack"));
  front.TurnOffFalling();
  EXPECT_FALSE(front.IsFalling());
  EXPECT_FALSE(animator.GetBool("isFallingBack"));

  front.Play(AnimationType::Death);
  EXPECT_TRUE(animator.GetBool("IsDeath"));
  // One of three death variants is chosen, so only the range can be checked.
  EXPECT_GE(animator.GetInt("NumberDeath"), 1);
  EXPECT_LE(animator.GetInt("NumberDeath"), 3);
  EXPECT_EQ(front.CurrentAnimation(), AnimationType::Death);
}

TEST_F(EnemyLooksTest, HitFaceLastsPastTheLastHitAndDeathIsFinal) {
  Enemy& zombie = CreateZombie(R"("_emotionController": {"path": ""})");
  auto& face = *zombie.gameObject().GetComponent<Zombie::EmotionController>();
  face.TryToAwaken(EmotionType::Angry);
  face.Hit();
  // Hits at 0 and 0.7 seconds. At 1.4 the face is still Hit because the second restarted the time;
  // at 1.8, which is 1.1 after the last hit, the angry face is back.
  app_.RunSeconds(0.7);
  face.Hit();
  app_.RunSeconds(0.7);
  EXPECT_EQ(face.Shown(), EmotionType::Hit);
  app_.RunSeconds(0.4);
  EXPECT_EQ(face.Shown(), EmotionType::Angry);
  face.Hit();
  // Dies with a hit face still running. Its end must not bring back the angry face, and a later
  // hit must not show either.
  face.Died();
  face.Hit();
  app_.RunSeconds(2.0);
  EXPECT_EQ(face.Shown(), EmotionType::Death);
}

TEST_F(EnemyLooksTest, AccessoriesOfThePackageAreWornAndKnockedOffByTheirLimbsOrAtDeath) {
  // Worn is what the package and the zombie's own list have in common. The mustache has no object
  // on this zombie and the pan is not in the package, which leaves the hat and the star.
  settings_.Logic.EnemyPackages.packageSheriff = {BaseCore::AccessoriesType::CowboyHat,
                                                  BaseCore::AccessoriesType::Mustache,
                                                  BaseCore::AccessoriesType::SheriffStar};
  Enemy& zombie = CreateZombie(R"("_accessoriesController": {"path": ""})", 10.0f, "",
                               R"({"type": "AccessoriesController", "fields": {
      "_packageAccessories": "Sheriff",
      "_allAccessories": [{"path": "Root/Hat"}, {"path": "Root/Star"}, {"path": "Root/Pan"}]}})",
                               R"(,
    {"name": "Root", "children": [
      {"name": "Hat", "active": false, "components": [
        {"type": "BoxCollider"},
        {"type": "AccessoryEnemy", "fields": {"Type": "CowboyHat", "_takeDamageFrom": ["Hips"],
          "_colliders": [{"path": "Root/Hat"}]}}]},
      {"name": "Star", "active": false, "components": [
        {"type": "AccessoryEnemy", "fields": {"Type": "SheriffStar"}}]},
      {"name": "Pan", "active": false, "components": [
        {"type": "AccessoryEnemy", "fields": {"Type": "Pan"}}]}
    ]})");
  auto& worn = zombie.Accessories()->Worn();
  // Must hold before the two entries are indexed below.
  ASSERT_EQ(worn.size(), 2u);
  Zombie::AccessoryEnemy& hat = *worn[0];
  Zombie::AccessoryEnemy& star = *worn[1];
  EXPECT_TRUE(hat.gameObject().activeSelf());
  // A worn accessory has its collider off; it is switched on when the hat comes loose.
  EXPECT_FALSE(hat.gameObject().GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(zombie.transform().Find("Root/Pan")->gameObject().activeSelf());

  // The hat lists only the hips in _takeDamageFrom, so the shot in the leg leaves it on and the
  // one in the hips knocks it off.
  Shoot(zombie, 1.0f, "LeftLeg");
  EXPECT_FALSE(hat.IsKnockedOff());
  Shoot(zombie, 1.0f, "Hips");
  EXPECT_TRUE(hat.IsKnockedOff());
  EXPECT_NE(hat.transform().parent(), zombie.Transform.Get());
  EXPECT_TRUE(hat.gameObject().GetComponent<engine::BoxCollider>()->enabled());
  // The star lists no limb at all, so the shots leave it in place and only death drops it.
  EXPECT_FALSE(star.IsKnockedOff());
  zombie.Kill();
  EXPECT_TRUE(star.IsKnockedOff());
}

}  // namespace
}  // namespace Game
