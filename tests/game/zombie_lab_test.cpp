// The zombie lab scene (assets/scenes/zombie_lab.json) with its authored zombies and dummy.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/input.h"
#include "game/Player.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"
#include "game/zombie/ZombieLab.h"
#include "tests/game/level_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;
using Zombie::ZombieLab;

// Each test gets a fresh copy of the whole lab, with its own zombies, camera and dummy, so damage
// dealt in one test does not reach the next.
class ZombieLabTest : public testing::LevelSceneTest {
 protected:
  void SetUp() override {
    LevelSceneTest::SetUp();
    engine::GameObject& copy =
        app_.scene().Instantiate(Template(assets_, "scenes/zombie_lab.json"));
    lab_ = copy.GetComponent<ZombieLab>();
    // ASSERT_NE leaves SetUp at once, so nothing below runs on a copy without its lab component.
    ASSERT_NE(lab_, nullptr);
    camera_ = copy.transform().Find("Camera")->gameObject().GetComponent<engine::Camera>();
    dummy_ = copy.transform().Find("Dummy")->gameObject().GetComponent<Player>();
  }

  Enemy& Zombie(const std::string& name) {
    for (const auto& zombie : lab_->Zombies())
      if (zombie->gameObject().name() == name) return *zombie;
    ADD_FAILURE() << "no zombie " << name;
    // The function returns a reference and has nothing to return here. ADD_FAILURE only records
    // the message and goes on, so the program is ended.
    std::abort();
  }

  Zombie::Limb& LimbOf(Enemy& zombie, BaseCore::LimbType type) {
    for (const auto& limb : zombie.Ragdoll->Limbs())
      if (limb->Type == type) return *limb;
    ADD_FAILURE() << "no limb";
    std::abort();
  }

  // A press and release of the mouse where the point shows on the screen.
  void ClickOn(glm::vec3 world) {
    const glm::vec2 screen(camera_->WorldToScreenPoint(world));
    engine::Input& input = app_.scene().GetSystem<engine::Input>();
    // Press and release are both fed before the frame runs, so a single frame receives the whole
    // click.
    input.FeedMouseButton(true, screen);
    input.FeedMouseButton(false, screen);
    app_.RunFrame();
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
  ZombieLab* lab_ = nullptr;
  engine::Camera* camera_ = nullptr;
  Player* dummy_ = nullptr;
};

TEST_F(ZombieLabTest, EveryKindComesForTheDummyAndHitsIt) {
  ASSERT_EQ(lab_->Zombies().size(), 10u);
  app_.RunFrame();
  std::map<std::string, float> startDistance;
  for (const auto& zombie : lab_->Zombies())
    startDistance[zombie->gameObject().name()] =
        glm::distance(zombie->Transform->position(), dummy_->transform().position());
  // The roof kinds land 2.2 s in and walk on at 0.3 m/s.
  app_.RunSeconds(10.0);
  for (const auto& zombie : lab_->Zombies()) {
    const std::string name = zombie->gameObject().name();
    if (zombie->Behavior() == BaseCore::BehaviorType::Hanging) continue;
    const glm::vec3 at = zombie->Transform->position();
    EXPECT_LT(glm::distance(at, dummy_->transform().position()), startDistance[name] - 2.0f)
        << name;
    EXPECT_LT(at.y, 0.3f) << name << " is on the ground";
  }
  EXPECT_LT(dummy_->Hp(), 30) << "attacked";
}

TEST_F(ZombieLabTest, AClickOnALimbIsOneShotgunHitAndAClickBesideItNothing) {
  app_.RunSeconds(1.0);
  // One pellet of the shotgun as the game ships it.
  const float pellet = lab_->HitDamage();
  EXPECT_FLOAT_EQ(pellet, 7.0f);
  Enemy& walker = Zombie("ZombieWalker");
  const float full = walker.Hp();
  ClickOn(LimbOf(walker, BaseCore::LimbType::Chest).transform().position());
  EXPECT_FLOAT_EQ(walker.Hp(), full - pellet);
  // The sky above it.
  ClickOn(walker.Transform->position() + glm::vec3(0.0f, 6.0f, 0.0f));
  EXPECT_FLOAT_EQ(walker.Hp(), full - pellet);
  // Its hit points run out, unless the chest comes apart first. A knocked-down body may fall
  // out from under a click, so a few more are allowed than the hit points need.
  const int clicksLeft = static_cast<int>(std::ceil((full - pellet) / pellet));
  for (int click = 0; click < 2 * clicksLeft && walker.IsAlive(); ++click)
    ClickOn(LimbOf(walker, BaseCore::LimbType::Chest).transform().position());
  EXPECT_FALSE(walker.IsAlive());
}

TEST_F(ZombieLabTest, TheDummyGetsUpAgainAndTheZombiesComeBack) {
  app_.RunSeconds(3.0);
  // Repeats until the state changes instead of counting hits, since the zombies may already have
  // hurt the dummy during the three seconds before.
  while (dummy_->State != BaseCore::StatePlayerType::Dead)
    dummy_->TakeDamage();
  // The zombies get one frame to respond to the death before their states are read.
  app_.RunFrame();
  for (const auto& zombie : lab_->Zombies())
    EXPECT_NE(zombie->State(), Zombie::StateEnemyType::Moving) << zombie->gameObject().name();
  app_.RunSeconds(3.5);
  // Exactly one revival: the dummy has to get up within 3.5 seconds and stay up until then.
  EXPECT_EQ(lab_->DummyRevivals(), 1);
  EXPECT_NE(dummy_->State, BaseCore::StatePlayerType::Dead);
  EXPECT_EQ(dummy_->Hp(), 30);
  // Attacking counts too, because a zombie close to the dummy may already have reached it again.
  // Ten zombies less the hanging one and two from the roof leave 7.
  int moving = 0;
  for (const auto& zombie : lab_->Zombies())
    if (zombie->State() == Zombie::StateEnemyType::Moving ||
        zombie->State() == Zombie::StateEnemyType::Attacking)
      ++moving;
  // All but the hanging one and the roof ones, which take their fall again.
  EXPECT_GE(moving, 7);
}

}  // namespace
}  // namespace Game
