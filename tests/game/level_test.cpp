/*
 * Plays a small test street headless and checks how the level, its checkpoints, its enemy groups
 * and the player work together. CreateLevel sets up the level and puts the player on its path;
 * after StartGame the player moves along it while checkpoints stop it, start a fight, break a door
 * or raise an event. Tests advance the clock with RunFrame, RunSeconds or RunUntil and feed input
 * by hand. Some skip the walk and call a trigger, a checkpoint or an event directly to isolate one
 * rule. The player is created before the level throughout.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "game/CheckPoint.h"
#include "game/CheckPointEnemy.h"
#include "game/CheckPointWeapons.h"
#include "game/DestructibleDoor.h"
#include "game/PointMoney.h"
#include "game/zombie/Enemy.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

using BaseCore::CheckPointType;
using BaseCore::Events;
using BaseCore::StatePlayerType;

// The expectations below rest on this fixture's layout: nine checkpoints, among them three stands
// with Zombie_A, Zombie_B and Zombie_C, one door that breaks by itself and one that waits for a
// tap.
constexpr const char* kStreet = "levels/Level_Test_Street.json";

class LevelTest : public testing::LevelSceneTest {
 protected:
  // The path is relative to the level's root. A missing node aborts the whole run, because a
  // reference has nothing to return in its place.
  engine::GameObject& Find(Level& level, const std::string& path) {
    engine::Transform* found = level.transform().Find(path);
    if (!found) {
      ADD_FAILURE() << "no " << path;
      std::abort();
    }
    return found->gameObject();
  }
  // Sharing a name with the namespace is harmless: lookup of a name before :: ignores functions,
  // so Zombie::Enemy still finds the type.
  Zombie::Enemy& Zombie(Level& level, const std::string& name) {
    return *Find(level, "Enemies/" + name).GetComponent<Zombie::Enemy>();
  }
  CheckPoint* Current(Player& player) { return player.CurrentCheckPoint(); }
  // False as well while the player has no current checkpoint, so it can be polled from the first
  // frame.
  bool At(Player& player, const std::string& name) {
    CheckPoint* point = Current(player);
    return point && point->gameObject().name() == name;
  }
};

TEST_F(LevelTest, InitiationNamesTheLevelCollectsCheckpointsAndPlacesThePlayer) {
  Player& player = CreatePlayer();
  // An odd starting place makes the move to the path's start visible in the last check.
  player.Transform->SetPosition({50.0f, 3.0f, -20.0f});
  std::vector<BaseCore::GameType> announced;
  // Subscribed before the level is created, since the game type is announced during creation.
  Events::GameTypeChanged.Subscribe(this,
                                    [&](BaseCore::GameType type) { announced.push_back(type); });
  int callbacks = 0;
  Level& level = CreateLevel(fixtures_, kStreet, [&] { ++callbacks; });

  EXPECT_EQ(level.gameObject().name(), "Level_Test_Street(Clone)");
  // The display name drops the clone suffix and turns underscores into spaces.
  EXPECT_EQ(level.NameLevel(), "Level Test Street");
  EXPECT_FALSE(level.IsBonusLevel());
  EXPECT_EQ(announced, std::vector<BaseCore::GameType>{BaseCore::GameType::Shooting});
  EXPECT_EQ(callbacks, 1);

  std::vector<std::string> names;
  for (const auto& point : level.CheckPointsAll())
    names.push_back(point->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Start", "Corner", "Stand_A", "Door_1", "Door_2",
                                             "Stand_B", "Stand_C", "Weapons", "Finish"}));
  ASSERT_EQ(level.CheckPointsEnemies().size(), 3u);
  EXPECT_EQ(level.CheckPointsEnemies()[1]->gameObject().name(), "Stand_B");

  // Only the first group is awake at the start; later ones stay inactive until the group before
  // them is cleared.
  EXPECT_TRUE(Zombie(level, "Zombie_A").gameObject().activeSelf());
  EXPECT_FALSE(Zombie(level, "Zombie_B").gameObject().activeSelf());
  EXPECT_FALSE(Zombie(level, "Zombie_C").gameObject().activeSelf());

  const CheckPoint& start = *level.CheckPointsAll().front();
  const auto* trigger = start.gameObject().GetComponent<engine::BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  EXPECT_EQ(trigger->size(), glm::vec3(3.0f, 3.0f, 1.0f));
  EXPECT_EQ(start.gameObject().layer(), 6);

  EXPECT_EQ(player.State, StatePlayerType::Idle);
  EXPECT_EQ(player.Mover()->spline.Get(), level.Path());
  EXPECT_EQ(player.Transform->position(), glm::vec3(0.0f));
}

TEST_F(LevelTest, EachClearedGroupWakesTheNextAndTheLastWakesNobody) {
  CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  const auto& groups = level.CheckPointsEnemies();

  // Raised by hand, so no zombie has to die: waking the next group depends on the event alone.
  Events::CheckPointEnemyIsCleared(*groups[0]);
  EXPECT_TRUE(Zombie(level, "Zombie_B").gameObject().activeSelf());
  EXPECT_FALSE(Zombie(level, "Zombie_C").gameObject().activeSelf());
  Events::CheckPointEnemyIsCleared(*groups[1]);
  EXPECT_TRUE(Zombie(level, "Zombie_C").gameObject().activeSelf());

  // Zombie_A is put to sleep first so that a wrap from the last group to the first would show as
  // it waking up.
  Zombie(level, "Zombie_A").ToSleep();
  Events::CheckPointEnemyIsCleared(*groups[2]);
  EXPECT_FALSE(Zombie(level, "Zombie_A").gameObject().activeSelf());

  app_.scene().Destroy(level.gameObject());
  app_.RunFrame();
  // Nothing is asserted here. With the first level destroyed, an event for a group of a fresh
  // level simply has to run through.
  Events::CheckPointEnemyIsCleared(*CreateLevel(fixtures_, kStreet).CheckPointsEnemies()[0]);
}

TEST_F(LevelTest, EnemyGroupOperationsSkipDestroyedEnemies) {
  CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  CheckPointEnemy& group = *level.CheckPointsEnemies()[0];
  EXPECT_TRUE(group.AreThereLivingEnemies());
  app_.scene().Destroy(Find(level, "Enemies/Zombie_A"));
  // After this frame the group still exists but its one zombie is gone, so the calls below meet a
  // dead reference and must pass over it.
  app_.RunFrame();
  EXPECT_FALSE(group.AreThereLivingEnemies());
  group.KillAllEnemies();
  group.HideAllEnemies();
  group.ToSleepAllEnemies();
  group.AwakenAllEnemies();

  CheckPointEnemy& next = *level.CheckPointsEnemies()[1];
  // The second group is still asleep at this point, so killing has to work on inactive enemies
  // too.
  next.KillAllEnemies();
  EXPECT_FALSE(next.AreThereLivingEnemies());
  EXPECT_FALSE(Zombie(level, "Zombie_B").IsAlive());
}

// One walk down the test street: every checkpoint kind in path order.
TEST_F(LevelTest, PlayerWalksThePathStoppingWhereTheCheckpointsSay) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  PlayerMover& mover = *player.Mover();
  std::vector<std::string> achieved;
  Events::CheckPointAchieved.Subscribe(
      this, [&](CheckPoint& point) { achieved.push_back(point.gameObject().name()); });
  int finishes = 0, weapons = 0, doors = 0, completions = 0;
  float lastProgress = 0.0f;
  Events::PointFinish.Subscribe(this, [&] { ++finishes; });
  Events::PointWeapon.Subscribe(this, [&] { ++weapons; });
  Events::MakeDamageDoor.Subscribe(this, [&](DestructibleDoor&) { ++doors; });
  Events::UpdateProgress.Subscribe(this, [&](float t) { lastProgress = t; });
  mover.onPathCompleted.AddListener([&] { ++completions; });

  // The start holds the player until the game starts.
  app_.RunSeconds(1.0);
  EXPECT_TRUE(At(player, "Start"));
  EXPECT_TRUE(player.IsBlockRotations);
  EXPECT_FALSE(mover.IsMoving());

  game_->StartGame();
  app_.RunSeconds(0.1);
  EXPECT_TRUE(mover.IsMoving());
  EXPECT_EQ(player.State, StatePlayerType::Walk);
  EXPECT_FALSE(player.IsBanShooting);
  app_.RunSeconds(0.9);
  // The figures fit a gain of 3 a second up to a walking speed of 4: about 2.85 one second after
  // the start, and the cap by 1.6 seconds, when an uncapped gain would be past 4.5.
  EXPECT_NEAR(mover.CurrentSpeed(), 3.0f * 0.95f, 0.1f);
  app_.RunSeconds(0.6);
  EXPECT_FLOAT_EQ(mover.CurrentSpeed(), 4.0f);

  // Past a default checkpoint the player runs at once.
  ASSERT_TRUE(RunUntil([&] { return At(player, "Corner"); }, 5.0f));
  app_.RunFrame();
  EXPECT_FLOAT_EQ(mover.CurrentSpeed(), 8.0f);

  // A living enemy stops the player until it dies.
  ASSERT_TRUE(RunUntil([&] { return At(player, "Stand_A"); }, 5.0f));
  EXPECT_FALSE(mover.IsMoving());
  EXPECT_EQ(mover.CurrentSpeed(), 0.0f);
  // Three seconds of waiting show that the stop does not time out while the zombie lives.
  app_.RunSeconds(3.0);
  EXPECT_EQ(player.State, StatePlayerType::Aiming);
  EXPECT_TRUE(player.CanShoot());
  EXPECT_FALSE(mover.IsMoving());
  Zombie(level, "Zombie_A").Kill();
  const float killedAt = Now();
  ASSERT_TRUE(RunUntil([&] { return mover.IsMoving(); }, 5.0f));
  // The player sets off about 1.8 seconds after the kill, not at once. The tolerance leaves room
  // for whole frames.
  EXPECT_NEAR(Now() - killedAt, 1.8f, 0.12f);
  EXPECT_FALSE(player.CanShoot());
  EXPECT_TRUE(Zombie(level, "Zombie_B").gameObject().activeSelf());
  app_.RunFrame();
  // Leaving a stand resumes the full run at once, unlike the start and the click door, where speed
  // builds up.
  EXPECT_FLOAT_EQ(mover.CurrentSpeed(), 8.0f);

  // An auto-action door is kicked in passing.
  ASSERT_TRUE(RunUntil([&] { return At(player, "Door_1"); }, 5.0f));
  EXPECT_TRUE(mover.IsMoving());
  // The door breaks shortly after the checkpoint is reached, so the check waits a moment while the
  // player keeps moving.
  app_.RunSeconds(0.35);
  EXPECT_TRUE(Find(level, "Doors/Door_Auto").GetComponent<DestructibleDoor>()->IsBroken());
  EXPECT_EQ(doors, 1);

  // A click-to-action door waits for a tap, then the player gathers speed again.
  ASSERT_TRUE(RunUntil([&] { return At(player, "Door_2"); }, 5.0f));
  app_.RunSeconds(2.0);
  EXPECT_FALSE(mover.IsMoving());
  auto& door = *Find(level, "Doors/Door_Click").GetComponent<DestructibleDoor>();
  EXPECT_FALSE(door.IsBroken());
  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  // Press and release are fed without a frame between them, and that must still count as one tap.
  input.FeedMouseButton(true, {10.0f, 10.0f});
  input.FeedMouseButton(false, {10.0f, 10.0f});
  ASSERT_TRUE(RunUntil([&] { return mover.IsMoving(); }, 1.0f));
  EXPECT_TRUE(door.IsBroken());
  app_.RunSeconds(1.0);
  // One second of gathering speed gives about 3, far below the 8 seen after a stand.
  EXPECT_NEAR(mover.CurrentSpeed(), 3.0f, 0.15f);

  // The next stand hides the survivors of the last one and empties the run-time node.
  ASSERT_TRUE(RunUntil([&] { return At(player, "Stand_B"); }, 10.0f));
  app_.RunFrame();
  EXPECT_FALSE(Find(level, "Enemies/Zombie_A").activeSelf());
  EXPECT_EQ(level.Runtime->childCount(), 0);
  // Zombie_B was woken when Zombie_A's group was cleared. Its death in turn lets the player go on
  // and wakes Zombie_C.
  Zombie(level, "Zombie_B").Kill();
  ASSERT_TRUE(RunUntil([&] { return At(player, "Stand_C"); }, 10.0f));
  EXPECT_TRUE(Zombie(level, "Zombie_C").gameObject().activeSelf());
  Zombie(level, "Zombie_C").Kill();

  ASSERT_TRUE(RunUntil([&] { return At(player, "Weapons"); }, 10.0f));
  EXPECT_EQ(weapons, 1);
  EXPECT_FALSE(Find(level, "CheckPoints/Weapons/Models").activeSelf());
  ASSERT_TRUE(RunUntil([&] { return At(player, "Finish"); }, 10.0f));
  EXPECT_EQ(finishes, 1);

  // Nothing stops the walker here, so it reaches the end and stays there.
  ASSERT_TRUE(RunUntil([&] { return completions > 0; }, 10.0f));
  EXPECT_GE(lastProgress, 1.0f);
  // Two more seconds at the end of the path would expose a second completion or a position that
  // moves on.
  app_.RunSeconds(2.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(mover.NormalizedT(), 1.0f);
  EXPECT_EQ(player.ProgressInt(), 100);
  EXPECT_EQ(achieved, (std::vector<std::string>{"Start", "Corner", "Stand_A", "Door_1", "Door_2",
                                                "Stand_B", "Stand_C", "Weapons", "Finish"}));
  EXPECT_EQ(finishes, 1);
}

TEST_F(LevelTest, DoorTapCountsOnlyOnceTheGameControllerIsInitiated) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  game_->IsInitiation = false;
  engine::GameObject& doorPoint = Find(level, "CheckPoints/Door_2");
  auto& door = *Find(level, "Doors/Door_Click").GetComponent<DestructibleDoor>();
  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  auto tap = [&] {
    input.FeedMouseButton(true, {10.0f, 10.0f});
    input.FeedMouseButton(false, {10.0f, 10.0f});
  };
  // Entering the trigger by hand puts the player at the door without the walk, so the game never
  // has to be started.
  player.OnTriggerEnter(*doorPoint.GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(player.IsBlockRotations);
  app_.RunSeconds(0.5);
  tap();
  app_.RunSeconds(1.0);
  EXPECT_TRUE(player.IsBlockRotations);
  EXPECT_FALSE(door.IsBroken());

  game_->IsInitiation = true;
  app_.RunSeconds(0.5);
  // Half a second after the flag is set the door still stands: the earlier tap was dropped, not
  // kept for later.
  EXPECT_FALSE(door.IsBroken());
  tap();
  app_.RunSeconds(0.35);
  EXPECT_TRUE(door.IsBroken());
  EXPECT_TRUE(player.Mover()->IsMoving());
}

// Dying at a click door, or the reset that follows, ends the door wait: the tap on the lose
// screen must neither kick the door nor set the dead player walking.
class DoorWaitAfterDeathTest : public LevelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DoorWaitAfterDeathTest, TapKicksNothing) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  engine::GameObject& doorPoint = Find(level, "CheckPoints/Door_2");
  auto& door = *Find(level, "Doors/Door_Click").GetComponent<DestructibleDoor>();
  player.OnTriggerEnter(*doorPoint.GetComponent<engine::BoxCollider>());
  app_.RunSeconds(0.5);
  // As many hits as the player has full health are enough to kill; the assertion below guards the
  // rest of the test against a player still alive.
  for (int hit = 0; hit < player.HpFull(); ++hit)
    player.TakeDamage();
  ASSERT_EQ(player.State, BaseCore::StatePlayerType::Dead);
  if (GetParam()) player.ResetState();

  engine::Input& input = app_.scene().GetSystem<engine::Input>();
  input.FeedMouseButton(true, {10.0f, 10.0f});
  input.FeedMouseButton(false, {10.0f, 10.0f});
  // A tap that counts breaks the door within 0.35 seconds in the test above, so a full second is
  // ample to notice a kick.
  app_.RunSeconds(1.0);
  EXPECT_FALSE(door.IsBroken());
  EXPECT_FALSE(player.Mover()->IsMoving());
}

// Bool() runs the test with false, death alone, and with true, death followed by ResetState.
INSTANTIATE_TEST_SUITE_P(DeathAndReset, DoorWaitAfterDeathTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DeathThenReset" : "Death";
                         });

TEST_F(LevelTest, WeaponModelsAndMoneyBagPopUpFromNothing) {
  CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  engine::GameObject& models = Find(level, "CheckPoints/Weapons/Models");
  auto& weapons = *Find(level, "CheckPoints/Weapons").GetComponent<CheckPointWeapons>();
  engine::GameObject& bag = Find(level, "Money/Bag");
  app_.RunFrame();
  EXPECT_FALSE(models.activeSelf());
  EXPECT_FALSE(bag.activeSelf());

  // Null is a valid argument here. The models become active in the same call but start at scale
  // zero, so they appear to grow.
  weapons.ShowWeapons(nullptr);
  EXPECT_TRUE(models.activeSelf());
  EXPECT_EQ(models.transform().localScale(), glm::vec3(0.0f));
  app_.RunSeconds(0.5);
  // The back ease overshoots before it settles.
  EXPECT_GT(models.transform().localScale().x, 1.0f);
  app_.RunSeconds(0.6);
  // An exact comparison holds because the animation ends on its target value, 1.1 seconds after
  // the call.
  EXPECT_EQ(models.transform().localScale(), glm::vec3(1.0f));
  weapons.HideWeapons();
  EXPECT_FALSE(models.activeSelf());

  Find(level, "Money").GetComponent<PointMoney>()->Show();
  EXPECT_TRUE(bag.activeSelf());
  app_.RunSeconds(1.1);
  EXPECT_EQ(bag.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(LevelTest, AReachedCheckpointLosesItsTriggerAndFiresItsBoundEventAfterItsDelay) {
  Player& player = CreatePlayer();
  Level& level = CreateLevel(fixtures_, kStreet);
  CheckPoint& corner = *level.CheckPointsAll()[1];
  int fired = 0;
  corner.OnAchieved.AddListener([&] { ++fired; });
  // Called directly, without the player touching the trigger. The collider is gone by the first
  // check, so the same checkpoint cannot be entered twice.
  corner.Achieved(player);
  app_.RunSeconds(0.4);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(corner.gameObject().GetComponent<engine::BoxCollider>(), nullptr);
  // The bound event comes between 0.4 and 0.6 seconds after the checkpoint is reached, and it
  // fires once.
  app_.RunSeconds(0.2);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace Game
