// A zombie made from its template draws its body, and what rides on its bones, as a few merged
// meshes; parts torn off leave them as skin and go on drawing in them as loose pieces.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/free_piece.h"
#include "engine/render/primitive_shapes.h"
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

// Follows a zombie's triangles between the renderers that could draw them: a part's own skinned
// renderer, the loose piece a torn part leaves, and the merged meshes on the zombie's root. Spawn
// sets up a zombie and runs a frame, then the tests tear a limb or a part and compare triangle
// counts from both sides, so geometry that is lost or drawn twice changes a sum. Tearing changes
// what the merge holds at once, but its meshes and the pieces' renderers catch up in the next
// frame, so where a test calls RunFrame decides which state it sees.
class ZombieMergedBodyTest : public testing::ZombieSceneTest {
 protected:
  // The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0, where the zombie is
  // placed. The frame runs before the return because the tests read the merge straight away.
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

  // Parts with no skinned mesh are left out, which lets Triangles read the mesh without a check.
  // The pointers are borrowed from the ragdoll.
  static std::vector<EnemyPart*> Parts(Enemy& zombie) {
    std::vector<EnemyPart*> parts;
    for (const auto& part : zombie.Ragdoll->EnemyParts())
      if (part && part->SkinnedMesh && part->SkinnedMesh->mesh()) parts.push_back(part.Get());
    return parts;
  }

  // An unknown name fails the test but still returns the first part, so the caller has a valid
  // reference to go on with. This needs at least one part with a mesh.
  static EnemyPart& Part(Enemy& zombie, const std::string& name) {
    for (EnemyPart* part : Parts(zombie))
      if (part->gameObject().name() == name) return *part;
    ADD_FAILURE() << "no part " << name;
    return *Parts(zombie).front();
  }

  // Disabled merged renderers are skipped because they draw nothing, and their triangles would
  // spoil the sums.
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

  static int Triangles(const engine::Renderer& renderer) {
    // A primitive is asked for first and its shape is built as a plain vertex list, three to a
    // triangle: 36 vertices count as 12. A renderer with neither primitive nor mesh counts as 0.
    if (renderer.primitive() != engine::PrimitiveMesh::None)
      return static_cast<int>(engine::BuildPrimitiveShape(renderer.primitive()).size() / 3);
    return renderer.mesh() ? renderer.mesh()->triangleCount() : 0;
  }

  // The rigid renderers (guts, what the zombie wears, loose pieces) anywhere in the scene that
  // the zombie's merge draws now.
  static std::vector<engine::MeshRenderer*> MergedRigid(Enemy& zombie) {
    std::vector<engine::MeshRenderer*> held;
    // The search covers the scene and not just the zombie's children, so pieces that left its
    // hierarchy are found too. The renderer's own enabled flag is not tested, because the merge
    // switches off what it draws.
    for (engine::MeshRenderer* renderer :
         zombie.scene().FindObjectsOfType<engine::MeshRenderer>(true))
      if (MergedBody(zombie).Holds(*renderer) && renderer->gameObject().activeInHierarchy())
        held.push_back(renderer);
    return held;
  }

  static int RigidTriangles(Enemy& zombie) {
    int triangles = 0;
    for (const engine::MeshRenderer* renderer : MergedRigid(zombie))
      triangles += Triangles(*renderer);
    return triangles;
  }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
};

TEST_F(ZombieMergedBodyTest, AnIntactZombieDrawsItsWholeBodyAndWhatItWearsInAFewMergedMeshes) {
  Enemy& zombie = Spawn();
  const std::vector<EnemyPart*> parts = Parts(zombie);
  ASSERT_GT(parts.size(), 30u);
  for (const EnemyPart* part : parts) {
    SCOPED_TRACE(part->gameObject().name());
    EXPECT_TRUE(MergedBody(zombie).Holds(*part->SkinnedMesh));
    EXPECT_FALSE(part->SkinnedMesh->enabled());
  }
  // Nothing on the zombie draws alone: what rides on its bones is merged too.
  std::vector<const engine::Renderer*> drawn;
  for (const auto* renderer : zombie.gameObject().GetComponentsInChildren<engine::Renderer>())
    if (renderer->isActiveAndEnabled()) drawn.push_back(renderer);
  const std::vector<engine::SkinnedMeshRenderer*> merged = MergedBody(zombie).mergedRenderers();
  // Equal counts mean that the active renderers under the zombie are the merged ones and no
  // others.
  EXPECT_EQ(drawn.size(), merged.size());
  // The clothes and skin over the palette, the face, every plain colour inside, and the few
  // looks of the guts and what the zombie wears.
  EXPECT_LE(merged.size(), 6u);
  // Without a rigid renderer in the merge, the sum below would pass while proving nothing about
  // guts and clothing.
  ASSERT_FALSE(MergedRigid(zombie).empty());
  EXPECT_EQ(MergedTriangles(zombie), Triangles(parts) + RigidTriangles(zombie));
}

TEST_F(ZombieMergedBodyTest, ATornForearmLeavesTheBodyAndDrawsOnAsLoosePiecesOfTheMerge) {
  Enemy& zombie = Spawn();
  zombie.ActivateBehavior(*player_);
  app_.RunFrames(10);
  // The hand goes with the forearm because it hangs from it, so parts of both limbs are expected
  // to come loose.
  std::vector<EnemyPart*> torn, kept;
  for (EnemyPart* part : Parts(zombie))
    (part->OwnerType == BaseCore::LimbType::L_LowerArm ||
             part->OwnerType == BaseCore::LimbType::L_Hand
         ? torn
         : kept)
        .push_back(part);
  ASSERT_FALSE(torn.empty());

  // Torn directly, with no frame run afterwards, so the loop below sees the state between the tear
  // and the rebuild.
  zombie.transform()
      .Find("Ragdoll/LeftForeArm")
      ->gameObject()
      .GetComponent<Zombie::Limb>()
      ->TearOffLimb(false);
  // Until the merge rebuilds, before the frame is drawn, each piece draws itself.
  for (const EnemyPart* part : torn) {
    SCOPED_TRACE(part->gameObject().name());
    EXPECT_TRUE(part->IsActive());
    EXPECT_FALSE(MergedBody(zombie).Holds(*part->SkinnedMesh));
    // The merge already holds the piece in place of the skin, yet the piece's own renderer stays
    // on until the rebuild. Otherwise the part would vanish for a moment.
    EXPECT_TRUE(MergedBody(zombie).Holds(*part->Piece()->meshRenderer()));
    EXPECT_TRUE(part->Piece()->meshRenderer()->isActiveAndEnabled());
    EXPECT_FALSE(part->SkinnedMesh->enabled());
  }
  for (const EnemyPart* part : kept)
    EXPECT_TRUE(MergedBody(zombie).Holds(*part->SkinnedMesh)) << part->gameObject().name();
  app_.RunFrame();
  int pieces = 0;
  for (const EnemyPart* part : torn) {
    EXPECT_FALSE(part->Piece()->meshRenderer()->enabled()) << part->gameObject().name();
    pieces += Triangles(*part->Piece()->meshRenderer());
  }
  EXPECT_GT(pieces, 0);
  // The torn parts are missing from kept and come back through RigidTriangles as loose pieces, so
  // the total still covers the whole zombie.
  EXPECT_EQ(MergedTriangles(zombie), Triangles(kept) + RigidTriangles(zombie));
}

TEST_F(ZombieMergedBodyTest, TornSkinShrinksAwayInTheMergeAndLeavesItWhenFreed) {
  Enemy& zombie = Spawn();
  zombie.ActivateBehavior(*player_);
  EnemyPart& skin = Part(zombie, "Chest_Skin");
  // Taken before the tear, as the baseline for both later comparisons.
  const int whole = MergedTriangles(zombie);
  skin.TearOffPart(false, false);
  const int skinTriangles = skin.SkinnedMesh->mesh()->triangleCount();
  app_.RunSeconds(0.8);
  EXPECT_FALSE(MergedBody(zombie).Holds(*skin.SkinnedMesh));
  engine::MeshRenderer& piece = *skin.Piece()->meshRenderer();
  EXPECT_TRUE(MergedBody(zombie).Holds(piece));
  EXPECT_FALSE(piece.enabled());
  // The piece has taken the skin's place with as many triangles, so the total has not moved.
  EXPECT_EQ(MergedTriangles(zombie), whole);
  // The merge draws the piece at its own transform, shrinking as it does.
  const float scale = piece.transform().lossyScale().x;
  EXPECT_LT(scale, 0.9f);
  EXPECT_GT(scale, 0.0f);
  bool follows = false;
  // A merged mesh moves with its bones, so the piece's transform has to be among them for its
  // shrinking to show.
  for (const engine::SkinnedMeshRenderer* merged : MergedBody(zombie).mergedRenderers())
    for (const auto& bone : merged->bones())
      follows = follows || bone.Get() == &piece.transform();
  EXPECT_TRUE(follows);

  app_.RunSeconds(1.0);
  // By now 1.8 s have passed since the tear. The piece is gone from the merge, and the total is
  // short by exactly the skin's triangles.
  EXPECT_EQ(MergedTriangles(zombie), whole - skinTriangles);
}

}  // namespace
}  // namespace Game
