// The authored zombie kinds in assets/enemies/, built on the humanoid rig.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;
using Zombie::Limb;
using Zombie::StateEnemyType;

class ZombieTemplatesTest : public testing::ZombieSceneTest {
 protected:
  Enemy& Spawn(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/" + file));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    Enemy* zombie = copy.GetComponent<Enemy>();
    if (!zombie) {
      ADD_FAILURE() << file << " has no Enemy";
      std::abort();
    }
    return *zombie;
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(ZombieTemplatesTest, EveryKindHasItsFifteenLimbsAndEveryPartAnOwner) {
  const std::vector<std::pair<std::string, BaseCore::BehaviorType>> kinds = {
      {"zombie_walker.json", BaseCore::BehaviorType::Walk},
      {"zombie_runner.json", BaseCore::BehaviorType::Run},
      {"zombie_melee.json", BaseCore::BehaviorType::HitToRun},
      {"zombie_boss.json", BaseCore::BehaviorType::Walk},
      {"zombie_hanging.json", BaseCore::BehaviorType::Hanging},
      {"zombie_roof.json", BaseCore::BehaviorType::FallingFromRoofToWalk},
      {"zombie_roof_run.json", BaseCore::BehaviorType::FallingFromRoofToRun},
      {"zombie_shot_to_walk.json", BaseCore::BehaviorType::ShotToWalk},
      {"zombie_shot_to_run.json", BaseCore::BehaviorType::ShotToRun},
      {"zombie_hit_to_walk.json", BaseCore::BehaviorType::HitToWalk},
  };
  float x = 0.0f;
  for (const auto& [file, behavior] : kinds) {
    Enemy& zombie = Spawn(file, glm::vec3(x += 3.0f, 0.0f, 20.0f));
    EXPECT_EQ(zombie.Behavior(), behavior) << file;
    ASSERT_TRUE(zombie.Ragdoll) << file;
    EXPECT_EQ(zombie.Ragdoll->Limbs().size(), 15u) << file;
    for (const auto& limb : zombie.Ragdoll->Limbs()) {
      EXPECT_EQ(limb->Owner(), &zombie) << file;
      EXPECT_FALSE(limb->PartsTakingDamage().empty()) << file << " " << limb->gameObject().name();
    }
    EXPECT_EQ(zombie.Ragdoll->EnemyParts().size(), 43u) << file;
    for (const auto& part : zombie.Ragdoll->EnemyParts())
      EXPECT_NE(part->Owner(), nullptr) << file << " " << part->gameObject().name();
  }
  EXPECT_GT(Spawn("zombie_boss.json", glm::vec3(0.0f, 0.0f, 30.0f)).transform().localScale().x,
            1.0f);
}

TEST_F(ZombieTemplatesTest, AWalkerLeftAloneKillsThePlayerThroughItsAttackClip) {
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 2.5f));
  zombie.ActivateBehavior(*player_);
  ASSERT_TRUE(RunUntil([&] { return player_->Hp() < 10; }, 8.0f));
  EXPECT_EQ(zombie.State(), StateEnemyType::Attacking);
}

TEST_F(ZombieTemplatesTest, ARunnerComesTowardThePlayerOnTheGround) {
  engine::GameObject& ground = app_.scene().CreateObject("Ground");
  ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
  ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(50.0f, 1.0f, 50.0f));
  Enemy& zombie = Spawn("zombie_runner.json", glm::vec3(0.0f, 0.0f, 10.0f));
  zombie.ActivateBehavior(*player_);
  app_.RunSeconds(3.0);
  const glm::vec3 at = zombie.Transform->position();
  EXPECT_NEAR(at.z, 10.0f - 3.0f * 0.7f, 0.3f);
  EXPECT_NEAR(at.y, 0.0f, 0.1f);
  EXPECT_EQ(zombie.State(), StateEnemyType::Moving);
}

TEST_F(ZombieTemplatesTest, ShotsThroughTheLimbsTearTheHeadOffAndKill) {
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  zombie.ActivateBehavior(*player_);
  Limb* head = nullptr;
  for (const auto& limb : zombie.Ragdoll->Limbs())
    if (limb->Type == BaseCore::LimbType::Head) head = limb.Get();
  ASSERT_NE(head, nullptr);
  for (int shot = 0; shot < 12 && zombie.IsAlive(); ++shot)
    head->TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, nullptr);
  EXPECT_FALSE(zombie.IsAlive());
  app_.RunSeconds(2.0);
}

}  // namespace
}  // namespace Game
