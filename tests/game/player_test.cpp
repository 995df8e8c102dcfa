/*
 * Exercises the player through the scene fixture: taking hits and resetting, choosing the nearest
 * enemy, rounding progress, and walking a path to its end. Tests act by calling the player or its
 * mover directly, or by running frames, and read the outcome from public state and from events
 * collected in local variables. Some results appear at once, while others need a frame or a few
 * seconds of game time, so the frames run between a step and its check are part of each test. The
 * path end cases are driven by a table covering three travel modes in both directions.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Controllers.h"
#include "core/Events.h"
#include "engine/core/game_object.h"
#include "engine/data/asset_store.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/fade_group.h"
#include "game/CheckPoint.h"
#include "game/ui/ScreenGlow.h"
#include "game/ui/UIController.h"
#include "game/zombie/Enemy.h"
#include "tests/core/game_test_support.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

using BaseCore::Events;
using BaseCore::StatePlayerType;
using engine::TravelMode;

class PlayerTest : public testing::LevelSceneTest {
 protected:
  // The zombie is a bare component on an empty object, with no model or ragdoll, which is enough
  // for tests that depend on position and on being alive.
  Zombie::Enemy& EnemyAt(glm::vec3 position) {
    engine::GameObject& object = app_.scene().CreateObject("Zombie");
    object.transform().SetPosition(position);
    return object.AddComponent<Zombie::Enemy>();
  }
};

TEST_F(PlayerTest, TenHitsKillTheFullPlayerAndAnEleventhIsIgnored) {
  Player& player = CreatePlayer();
  std::vector<std::string> heard;
  Events::HpChanged.Subscribe(this, [&](int hp) { heard.push_back("hp " + std::to_string(hp)); });
  Events::PlayerDead.Subscribe(this, [&] { heard.push_back("dead"); });
  // Ten hits bring the player from 10 to 0, and the tenth reports the hit points before the death.
  // The eleventh must add nothing to the list.
  for (int hit = 0; hit < 11; ++hit)
    player.TakeDamage();

  EXPECT_EQ(heard, (std::vector<std::string>{"hp 9", "hp 8", "hp 7", "hp 6", "hp 5", "hp 4", "hp 3",
                                             "hp 2", "hp 1", "hp 0", "dead"}));
  EXPECT_EQ(player.State, StatePlayerType::Dead);
  EXPECT_EQ(player.Hp(), 0);

  // Emptied so that the next check sees only what the reset reports, which has to be a single
  // event with the full 10 points.
  heard.clear();
  player.ResetState();
  EXPECT_EQ(heard, std::vector<std::string>{"hp 10"});
  EXPECT_EQ(player.State, StatePlayerType::Idle);
  EXPECT_FALSE(player.IsBlockRotations);
}

TEST_F(PlayerTest, AHitFlashesTheScreenGlowAndTheLevelResetTurnsItOff) {
  // One object named Group stands in for every panel the controller wants, while the glow gets an
  // object and a fade group of its own. The alpha read below therefore belongs to the glow alone.
  BaseCore::testing::WriteText(assetsRoot_ / "ui.json", R"({"template": {"name": "UI",
    "components": [{"type": "Canvas"}, {"type": "UIController", "fields": {
      "_mainCanvas": {"path": "Group"}, "_gameScreenCanvas": {"path": "Group"},
      "_menuScreenCanvas": {"path": "Group"}, "_curtain": {"path": "Group"},
      "_hpBar": {"path": "Group"}, "_screenGlow": {"path": "Glow"},
      "_buttonLevelMeleeCombat": {"path": "Group"}}}],
    "children": [
      {"name": "Group", "components": [{"type": "FadeGroup"},
        {"type": "Curtain", "fields": {"_canvasGroup": {"path": "Group"}}}, {"type": "HpBar"},
        {"type": "ButtonLevelMeleeCombat"}]},
      {"name": "Glow", "active": false, "components": [{"type": "FadeGroup", "fields": {"alpha": 0}},
        {"type": "ScreenGlow", "fields": {"_canvasGroup": {"path": "Glow"}}}]}]}})");
  engine::Result<engine::GameObject*> root = assets_.Template("ui.json");
  ASSERT_TRUE(root) << root.error();
  auto* ui = app_.scene().Instantiate(*root.value(), nullptr).GetComponent<UI::UIController>();
  // Registered before the hit, since the test gives the player no other link to the screen.
  BaseCore::Controllers::UI = ui;
  UI::ScreenGlow& glow = *ui->ScreenGlow();
  engine::FadeGroup& group = *glow.gameObject().GetComponent<engine::FadeGroup>();
  Player& player = CreatePlayer();

  player.TakeDamage();
  EXPECT_TRUE(glow.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
  app_.RunSeconds(0.3f);
  player.ResetState();
  EXPECT_FALSE(glow.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
  // Another second of frames shows that no fade left over from the hit brings the alpha back after
  // the reset.
  app_.RunSeconds(1.0f);
  EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
}

TEST_F(PlayerTest, DeadPlayerIgnoresCheckpointsAndFurtherHits) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(fixtures_, "levels/Level_Test_Street.json");
  for (int hit = 0; hit < 10; ++hit)
    player.TakeDamage();
  ASSERT_EQ(player.State, StatePlayerType::Dead);
  CheckPoint& corner = *level.CheckPointsAll()[1];
  auto* trigger = corner.gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  // The trigger is called directly, so the player need not walk to the corner and the result
  // depends only on its being dead.
  player.OnTriggerEnter(*trigger);
  // A frame passes before the checks, so a collider removed at the end of the frame would be seen
  // as missing.
  app_.RunFrame();
  EXPECT_EQ(player.CurrentCheckPoint(), nullptr);
  EXPECT_NE(corner.gameObject().GetComponent<engine::BoxCollider>(), nullptr);
}

TEST_F(PlayerTest, NearestEnemyIsTheFirstOfEqualsAndNeverOneBeyondTheSearchRadius) {
  Player& player = CreatePlayer();
  player.Transform->SetPosition(glm::vec3(0.0f));
  Zombie::Enemy& far = EnemyAt({0.0f, 0.0f, 9999.5f});
  // Left and right are both exactly 5 units away, from sides of 3 and 4, so only their order in
  // the list can decide between them.
  Zombie::Enemy& left = EnemyAt({-3.0f, 0.0f, 4.0f});
  Zombie::Enemy& right = EnemyAt({3.0f, 0.0f, 4.0f});
  Zombie::Enemy& dead = EnemyAt({0.0f, 0.0f, 1.0f});
  dead.Kill();
  // A zombie killed a moment ago can still be chosen when nothing else is offered; after the 1.6
  // seconds below it no longer can.
  EXPECT_EQ(player.GetNearestEnemy({&dead}), &dead);
  app_.RunSeconds(1.6);

  EXPECT_EQ(player.GetNearestEnemy({&far, &left, &right, &dead}), &left);
  EXPECT_EQ(player.GetNearestEnemy({&right, &left}), &right);
  EXPECT_EQ(player.GetNearestEnemy({&far, &dead}), nullptr);
  // The list holds references rather than plain pointers, so the entry for the destroyed zombie
  // turns empty and the search has to pass over it. The frame after Destroy lets the removal take
  // effect.
  const std::vector<engine::Ref<Zombie::Enemy>> both = {&left, &right};
  app_.scene().Destroy(left.gameObject());
  app_.RunFrame();
  EXPECT_EQ(player.GetNearestEnemy(both), &right);
}

TEST_F(PlayerTest, NearestEnemyIsALivingOneBeforeAnyBodyJustCutDownNearer) {
  Player& player = CreatePlayer();
  player.Transform->SetPosition(glm::vec3(0.0f));
  Zombie::Enemy& dying = EnemyAt({0.0f, 0.0f, 1.0f});
  Zombie::Enemy& living = EnemyAt({0.0f, 0.0f, 4.0f});
  dying.Kill();
  ASSERT_TRUE(dying.CanBeTracked());
  // The living zombie at 4 units wins over the dying one at 1. Once both are dead, distance
  // decides again and the one at 1 unit wins, although it is listed second.
  EXPECT_EQ(player.GetNearestEnemy({&dying, &living}), &living);
  living.Kill();
  EXPECT_EQ(player.GetNearestEnemy({&living, &dying}), &dying);
}

TEST_F(PlayerTest, NearestEnemyIsMeasuredWhereTheZombieHasWalkedTo) {
  Player& player = CreatePlayer();
  player.Transform->SetPosition(glm::vec3(0.0f));
  Zombie::Enemy& waiting = EnemyAt({0.0f, 0.0f, 5.0f});
  Zombie::Enemy& walker = EnemyAt({0.0f, 0.0f, 8.0f});
  engine::GameObject& root = app_.scene().CreateObject("Root");
  // Without keeping its world position, the new root starts at the walker's own place, 8 units
  // away.
  root.transform().SetParent(&walker.transform(), false);
  walker.Transform = &root.transform();
  EXPECT_EQ(player.GetNearestEnemy({&waiting, &walker}), &waiting);
  // Only the root moves, to 2 units, while the walker's object stays at 8. The changed choice
  // proves that distance is taken from the Transform field and not from the object itself.
  root.transform().SetPosition({0.0f, 0.0f, 2.0f});
  EXPECT_EQ(player.GetNearestEnemy({&waiting, &walker}), &walker);
}

TEST_F(PlayerTest, ProgressRoundsHalvesToEven) {
  Player& player = CreatePlayer();
  // Eighths are exact in binary, so these are true halves: 12.5 goes down to 12 and 37.5 goes up
  // to 38, each to the even neighbour. Rounding halves upward would give 13.
  const std::vector<std::pair<float, int>> cases = {
      {0.0f, 0}, {0.125f, 12}, {0.375f, 38}, {0.5f, 50}, {1.0f, 100}};
  for (const auto& [t, percent] : cases) {
    player.Mover()->SetNormalizedT(t);
    EXPECT_EQ(player.ProgressInt(), percent) << t;
    EXPECT_EQ(player.ProgressFloat(), t);
  }
}

TEST_F(PlayerTest, MeleeStandBlocksShootingAndAimingWhileTheEnemiesLive) {
  Player& player = CreatePlayer();
  CreateLevel(fixtures_, "levels/Level_Test_Melee.json");
  app_.RunFrames(5);
  game_->StartGame();
  ASSERT_TRUE(RunUntil([&] { return player.State == StatePlayerType::Aiming; }, 15.0f));
  // The stand is checked well after it begins, to show that the blocks last while the zombies
  // live.
  app_.RunSeconds(3.0);
  EXPECT_TRUE(player.IsBanShooting);
  EXPECT_TRUE(player.IsBlockRotations);
  EXPECT_FALSE(player.CanShoot());
  // Still turning toward the zombie standing to the right of the path.
  EXPECT_GT(player.Transform->forward().x, 0.2f);
}

TEST_F(PlayerTest, WalkerWithATopSpeedOfZeroStopsInTheFrameItStarts) {
  Player& player = CreatePlayer("player_still.json");
  int stops = 0;
  Events::PlayerStopped.Subscribe(this, [&] { ++stops; });
  player.StartMoving();
  // Starting marks the mover as moving at once, and the first frame ends it with exactly one stop
  // event.
  EXPECT_TRUE(player.Mover()->IsMoving());
  EXPECT_EQ(player.State, StatePlayerType::Walk);
  app_.RunFrame();
  EXPECT_FALSE(player.Mover()->IsMoving());
  EXPECT_EQ(player.State, StatePlayerType::Idle);
  EXPECT_EQ(stops, 1);
}

// One row of the path end table: the walker starts within 0.001 of an end, and endT and
// forwardAfter give the position and direction expected after a single step beyond it.
struct PathEndCase {
  TravelMode mode;
  bool forward;
  float startT;
  float endT;
  bool forwardAfter;
};

class PathEndTest : public PlayerTest, public ::testing::WithParamInterface<PathEndCase> {};

// The walk step overshoots an end by 1/120 of the path (one unit of a 120-unit path).
TEST_P(PathEndTest, EndOfPathFollowsTheTravelModeAndFiresOncePerArrival) {
  const PathEndCase& c = GetParam();
  Player& player = CreatePlayer();
  CreateLevel(fixtures_, "levels/Level_Test_Street.json");
  PlayerMover& mover = *player.Mover();
  player.StartMoving();
  // A frame of walking is needed first, because the step length is derived from a speed above
  // zero.
  app_.RunFrame();
  const float speed = mover.CurrentSpeed();
  ASSERT_GT(speed, 0.0f);
  // At the current speed this many seconds cover one unit, so on the 120-unit path t changes by
  // 1/120, about 0.0083.
  const float step = 1.0f / speed;

  mover.travelMode = c.mode;
  mover.isGoingForward = c.forward;
  int completions = 0;
  std::vector<float> progress;
  mover.onPathCompleted.AddListener([&] { ++completions; });
  Events::UpdateProgress.Subscribe(this, [&](float t) { progress.push_back(t); });

  mover.SetNormalizedT(c.startT);
  // From 0.999 the raw position becomes about 1.0073. Once stops at 1, Loop carries on at 0.0073,
  // and PingPong turns back to 0.9927. Going backward from 0.001 mirrors this.
  mover.Execute(step);
  // The progress event carries the raw value, from before it is clamped, wrapped or reflected, so
  // listeners can receive a number outside 0 to 1.
  ASSERT_EQ(progress.size(), 1u);
  if (c.forward)
    EXPECT_GT(progress[0], 1.0f);
  else
    EXPECT_LT(progress[0], 0.0f);
  EXPECT_NEAR(mover.NormalizedT(), c.endT, 1e-3f);
  EXPECT_EQ(mover.isGoingForward, c.forwardAfter);
  EXPECT_EQ(completions, 1);

  // Resting on the end must not count as arriving again, so two more steps leave both the counter
  // and the position alone.
  if (c.mode == TravelMode::Once) {
    mover.Execute(step);
    mover.Execute(step);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(mover.NormalizedT(), c.endT);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TravelModes, PathEndTest,
    ::testing::Values(PathEndCase{TravelMode::Once, true, 0.999f, 1.0f, true},
                      PathEndCase{TravelMode::Loop, true, 0.999f, 0.999f + 1.0f / 120 - 1.0f, true},
                      PathEndCase{TravelMode::PingPong, true, 0.999f, 2.0f - 0.999f - 1.0f / 120,
                                  false},
                      PathEndCase{TravelMode::Once, false, 0.001f, 0.0f, false},
                      PathEndCase{TravelMode::Loop, false, 0.001f, 1.001f - 1.0f / 120, false},
                      PathEndCase{TravelMode::PingPong, false, 0.001f, 1.0f / 120 - 0.001f, true}));

TEST_F(PlayerTest, StoppedWalkerCountsAsGoingBackward) {
  Player& player = CreatePlayer();
  PlayerMover& mover = *player.Mover();
  EXPECT_FALSE(mover.MovingForward());
  mover.isGoingForward = false;
  // The answer is true when being in motion and going forward agree. A standing walker is not in
  // motion, so it reads true only with the forward flag off.
  EXPECT_TRUE(mover.MovingForward());
}

}  // namespace
}  // namespace Game
