// A zombie made from its template draws its body as a few merged meshes; parts torn off leave
// them and draw alone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/free_piece.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_merge.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Limb.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;
using Zombie::EnemyPart;

class ZombieMergedBodyTest : public testing::ZombieSceneTest {
 protected:
  Enemy& Spawn() {
    engine::GameObject& floor = app_.scene().CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 12.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(30.0f, 1.0f, 30.0f));
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/zombie.json"));
    copy.transform().SetPosition({0.0f, 0.0f, 12.0f});
    app_.RunFrame();
    return *copy.GetComponent<Enemy>();
  }

  static engine::SkinnedMeshMerge& MergedBody(Enemy& zombie) {
    return *zombie.gameObject().GetComponent<engine::SkinnedMeshMerge>();
  }

  static std::vector<EnemyPart*> Parts(Enemy& zombie) {
    std::vector<EnemyPart*> parts;
    for (const auto& part : zombie.Ragdoll->EnemyParts())
      if (part && part->SkinnedMesh && part->SkinnedMesh->mesh()) parts.push_back(part.Get());
    return parts;
  }

  static EnemyPart& Part(Enemy& zombie, const std::string& name) {
    for (EnemyPart* part : Parts(zombie))
      if (part->gameObject().name() == name) return *part;
    ADD_FAILURE() << "no part " << name;
    return *Parts(zombie).front();
  }

  static int MergedTriangles(Enemy& zombie) {
    int triangles = 0;
    for (const engine::SkinnedMeshRenderer* merged : MergedBody(zombie).mergedRenderers())
      if (merged->isActiveAndEnabled()) triangles += merged->mesh()->triangleCount();
    return triangles;
  }

  static int Triangles(const std::vector<EnemyPart*>& parts) {
    int triangles = 0;
    for (const EnemyPart* part : parts)
      triangles += part->SkinnedMesh->mesh()->triangleCount();
    return triangles;
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(ZombieMergedBodyTest, AnIntactZombieDrawsItsWholeBodyInThreeMergedMeshes) {
  Enemy& zombie = Spawn();
  const std::vector<EnemyPart*> parts = Parts(zombie);
  ASSERT_GT(parts.size(), 30u);
  for (const EnemyPart* part : parts) {
    SCOPED_TRACE(part->gameObject().name());
    EXPECT_TRUE(MergedBody(zombie).Holds(*part->SkinnedMesh));
    EXPECT_FALSE(part->SkinnedMesh->enabled());
  }
  // The clothes and skin over the palette, the face, and every plain colour inside.
  int drawn = 0;
  for (const auto* renderer :
       zombie.gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>())
    drawn += renderer->isActiveAndEnabled() ? 1 : 0;
  EXPECT_EQ(drawn, 3);
  EXPECT_EQ(MergedTriangles(zombie), Triangles(parts));
}

TEST_F(ZombieMergedBodyTest, ATornForearmLeavesTheMergedBodyAndItsPartsDrawAlone) {
  Enemy& zombie = Spawn();
  zombie.ActivateBehavior(*player_);
  app_.RunFrames(10);
  std::vector<EnemyPart*> torn, kept;
  for (EnemyPart* part : Parts(zombie))
    (part->OwnerType == BaseCore::LimbType::L_LowerArm ||
             part->OwnerType == BaseCore::LimbType::L_Hand
         ? torn
         : kept)
        .push_back(part);
  ASSERT_FALSE(torn.empty());

  zombie.transform()
      .Find("Ragdoll/LeftForeArm")
      ->gameObject()
      .GetComponent<Zombie::Limb>()
      ->TearOffLimb(false);
  for (const EnemyPart* part : torn) {
    SCOPED_TRACE(part->gameObject().name());
    EXPECT_TRUE(part->IsActive());
    EXPECT_FALSE(MergedBody(zombie).Holds(*part->SkinnedMesh));
    EXPECT_TRUE(part->Piece()->meshRenderer()->isActiveAndEnabled());
    EXPECT_FALSE(part->SkinnedMesh->enabled());
  }
  for (const EnemyPart* part : kept)
    EXPECT_TRUE(MergedBody(zombie).Holds(*part->SkinnedMesh)) << part->gameObject().name();
  app_.RunFrame();
  EXPECT_EQ(MergedTriangles(zombie), Triangles(kept));
}

TEST_F(ZombieMergedBodyTest, TornSkinShrinksAwayOnItsOwnWhileTheBodyStaysMerged) {
  Enemy& zombie = Spawn();
  zombie.ActivateBehavior(*player_);
  EnemyPart& skin = Part(zombie, "Chest_Skin");
  const int whole = MergedTriangles(zombie);
  skin.TearOffPart(false, false);
  app_.RunSeconds(0.8);
  EXPECT_FALSE(MergedBody(zombie).Holds(*skin.SkinnedMesh));
  EXPECT_EQ(MergedTriangles(zombie), whole - skin.SkinnedMesh->mesh()->triangleCount());
  const engine::MeshRenderer& alone = *skin.Piece()->meshRenderer();
  EXPECT_TRUE(alone.isActiveAndEnabled());
  const float scale = alone.transform().lossyScale().x;
  EXPECT_LT(scale, 0.9f);
  EXPECT_GT(scale, 0.0f);
}

}  // namespace
}  // namespace Game
