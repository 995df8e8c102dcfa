// The blood a fight leaves behind (game/zombie/Gore) and the head burst, on the authored zombie
// and effects.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/decal_projector.h"
#include "engine/render/particle_system.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Gore.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

namespace fs = std::filesystem;
using Zombie::Enemy;
using Zombie::Gore;
using Zombie::Limb;

constexpr int kFloorLayer = 14;
constexpr int kWallLayer = 15;

// A small stage for blood effects: a floor, a wall and one Gore whose limits are low enough to
// overflow within a few hits. Zombies come from the real assets, while the Gore template is
// written to a temporary folder.
class GoreTest : public testing::ZombieSceneTest {
 protected:
  void SetUp() override {
    ZombieSceneTest::SetUp();
    // A floor at y = 0 and a wall across the way at z = 3.
    Box("Floor", kFloorLayer, glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(40.0f, 1.0f, 40.0f));
    // The centre at 3.5 less half the thickness of 1 puts the near face at z = 3, and a height of
    // 4 around y = 2 stands it on the floor. The floor's top comes out the same way: -0.5 + 0.5 =
    // 0.
    Box("Wall", kWallLayer, glm::vec3(0.0f, 2.0f, 3.5f), glm::vec3(40.0f, 4.0f, 1.0f));
    // The authored effects beside a Gore template with small rings.
    fs::copy(fs::path(GRAVERUN_SOURCE_DIR) / "assets/effects", gore_.path() / "effects",
             fs::copy_options::recursive);
    // Written beside the copied effects folder because the asset paths in it are relative to the
    // root of goreStore_.
    BaseCore::testing::WriteText(gore_.path() / "gore.json", R"({"template": {
      "name": "Gore", "components": [{"type": "Gore", "fields": {
        "_decal": {"asset": "effects/blood_decal.json"},
        "_pool": {"asset": "effects/blood_pool.json"},
        "_stump": {"asset": "effects/stump_blood.json"},
        "_maxDecals": 4, "_maxPools": 2, "_maxStumps": 3,
        "_poolSize": [0.3, 1.5], "_poolDelaySeconds": 1, "_poolGrowSeconds": 4}}]}})");
    gore_ptr_ = app_.scene().Instantiate(Template(goreStore_, "gore.json")).GetComponent<Gore>();
    app_.RunFrame();
  }

  // The size goes to the collider and not to the transform's scale; position is the middle of the
  // box.
  void Box(const std::string& name, int layer, glm::vec3 position, glm::vec3 size) {
    engine::GameObject& box = app_.scene().CreateObject(name);
    box.SetLayer(layer);
    box.transform().SetPosition(position);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  // Instantiated copies carry the "(Clone)" suffix, which tells them from other projectors. Marks
  // already asked to be destroyed may still be in the scene, and counting them would make a full
  // ring look overfull.
  std::vector<engine::DecalProjector*> Decals(const std::string& name) {
    std::vector<engine::DecalProjector*> found;
    for (engine::DecalProjector* decal : app_.scene().FindObjectsOfType<engine::DecalProjector>())
      if (!decal->destroyRequested() && decal->gameObject().name() == name + "(Clone)")
        found.push_back(decal);
    return found;
  }

  // Runs a frame after placing the copy, so a test gets an enemy that has already updated once at
  // its new position. The file's root object must carry an Enemy, as the result is dereferenced
  // unchecked.
  Enemy& Spawn(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/" + file));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    return *copy.GetComponent<Enemy>();
  }

  // Gives the first limb of that type, or null if there is none, so callers assert before using
  // it.
  static Limb* LimbOf(Enemy& zombie, BaseCore::LimbType type) {
    for (const auto& limb : zombie.Ragdoll->Limbs())
      if (limb->Type == type) return limb.Get();
    return nullptr;
  }

  // Members are initialised in the order declared, and goreStore_ takes its path from gore_, so
  // the folder has to come first. It is also removed last, after the store is gone.
  testsupport::TempFolder gore_;
  engine::AssetStore goreStore_{gore_.path()};
  engine::AssetStore assets_{fs::path(GRAVERUN_SOURCE_DIR) / "assets"};
  Gore* gore_ptr_ = nullptr;
};

// The splash starts 1.5 in front of the wall and 1.2 above the floor, heading for the wall, so
// both surfaces are in reach. The indexes below rely on the wall's mark being found before the
// floor's.
TEST_F(GoreTest, AHitMarksTheWallBehindAndTheFloorAndTheOldestMarksMakeWay) {
  ASSERT_NE(gore_ptr_, nullptr);
  gore_ptr_->Splash(glm::vec3(0.0f, 1.2f, 1.5f), glm::vec3(0.0f, 0.0f, 1.0f));
  app_.RunFrame();
  std::vector<engine::DecalProjector*> marks = Decals("BloodDecal");
  ASSERT_EQ(marks.size(), 2u);
  // One on the wall facing into it, one on the floor facing down into it.
  const glm::vec3 wall = marks[0]->transform().position();
  const glm::vec3 floor = marks[1]->transform().position();
  EXPECT_NEAR(wall.z, 3.0f, 0.05f);
  // A dot product above 0.99 allows about 8 degrees of tilt from facing straight into the surface.
  EXPECT_GT(glm::dot(marks[0]->transform().forward(), glm::vec3(0, 0, 1)), 0.99f);
  EXPECT_NEAR(floor.y, 0.0f, 0.05f);
  EXPECT_GT(glm::dot(marks[1]->transform().forward(), glm::vec3(0, -1, 0)), 0.99f);

  // With no wall in reach the first mark lands on the floor past the body instead.
  gore_ptr_->Splash(glm::vec3(0.0f, 1.2f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f));
  // With these five, seven splashes at two marks each would leave 14 marks if old ones did not
  // give way to the limit of 4.
  for (int hit = 0; hit < 5; ++hit)
    gore_ptr_->Splash(glm::vec3(0.0f, 1.2f, 1.5f), glm::vec3(0.0f, 0.0f, 1.0f));
  app_.RunFrame();
  EXPECT_EQ(Decals("BloodDecal").size(), 4u) << "the ring holds at most _maxDecals";
}

// Walks through the two conditions for a pool, the delay of 1 second and the body being low, and
// then its growth from 0.3 to 1.5 over 4 seconds.
TEST_F(GoreTest, APoolSpreadsUnderTheBodyOnceItIsDownAndStopsGrowing) {
  engine::GameObject& body = app_.scene().CreateObject("Body");
  body.transform().SetPosition(glm::vec3(1.0f, 0.3f, 0.0f));
  auto& rigidbody = body.AddComponent<engine::Rigidbody>();
  // Kinematic, so gravity does not move the body and it stays at the heights the test gives it.
  rigidbody.SetIsKinematic(true);
  gore_ptr_->PoolUnder(&rigidbody);
  app_.RunSeconds(0.5);
  EXPECT_TRUE(Decals("BloodPool").empty()) << "no pool while the body is still coming down";
  // Thrown high past the delay: the pool waits until the body is down.
  body.transform().SetPosition(glm::vec3(1.0f, 5.0f, 0.0f));
  // By now 1.5 seconds have passed, beyond the delay, so only the height of 5 can be holding the
  // pool back.
  app_.RunSeconds(1.0);
  EXPECT_TRUE(Decals("BloodPool").empty());
  // Lowered at x = 2 instead of the x = 1 it had when the pool was requested, which shows that the
  // place is taken when the pool appears.
  body.transform().SetPosition(glm::vec3(2.0f, 0.3f, 0.0f));
  app_.RunSeconds(0.1);
  std::vector<engine::DecalProjector*> pools = Decals("BloodPool");
  ASSERT_EQ(pools.size(), 1u);
  EXPECT_NEAR(pools[0]->transform().position().x, 2.0f, 1e-3f) << "where the body lies by then";
  EXPECT_NEAR(pools[0]->transform().position().y, 0.0f, 0.05f);
  const float early = pools[0]->size().x;
  EXPECT_LT(early, 0.8f);
  app_.RunSeconds(2.0);
  const float later = pools[0]->size().x;
  EXPECT_GT(later, early);
  // At least 6 seconds have passed since the pool was first seen, more than the 4 it needs, so the
  // size must rest at exactly the upper limit.
  app_.RunSeconds(4.0);
  EXPECT_NEAR(pools[0]->size().x, 1.5f, 1e-3f);
}

TEST_F(GoreTest, ATornLegLeavesASpurtingStumpWithACapOnTheThigh) {
  // At z = 10 the zombie stands beyond the wall, which ends at z = 4, and still on the floor,
  // which reaches z = 20.
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  Limb* shin = LimbOf(zombie, BaseCore::LimbType::L_LowerLeg);
  Limb* thigh = LimbOf(zombie, BaseCore::LimbType::L_UpperLeg);
  ASSERT_NE(shin, nullptr);
  ASSERT_NE(thigh, nullptr);
  shin->TearOffLimb(false);
  app_.RunFrame();
  // Tearing off the shin puts the stump on the limb that remains, so it is looked up under the
  // thigh.
  engine::Transform* stump = thigh->transform().Find("StumpBlood(Clone)");
  ASSERT_NE(stump, nullptr) << "the spurt rides on the thigh";
  EXPECT_NE(stump->Find("Cap"), nullptr);
  auto* spurt = stump->gameObject().GetComponent<engine::ParticleSystem>();
  ASSERT_NE(spurt, nullptr);
  app_.RunSeconds(0.5);
  EXPECT_GT(spurt->particleCount(), 0);
  // Three seconds after the tear, both the spurting and the life of the last drops must be over.
  app_.RunSeconds(2.5);
  EXPECT_EQ(spurt->particleCount(), 0) << "a stump spurts for a second and a half";
  EXPECT_NE(thigh->transform().Find("StumpBlood(Clone)/Cap"), nullptr) << "the cap stays";
}

TEST_F(GoreTest, AHeadShotApartBurstsAndTheCorpseGetsAPool) {
  Enemy& zombie = Spawn("zombie_walker.json", glm::vec3(0.0f, 0.0f, 10.0f));
  engine::Transform* burst = zombie.transform().Find("Root/Model/Hips/Chest/Neck/Head/HeadBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->gameObject().activeSelf());
  Limb* head = LimbOf(zombie, BaseCore::LimbType::Head);
  // The skull is a body part in the model's Body branch, apart from the head limb on the bones. A
  // hit goes to the limb and names the part it struck.
  auto* skull = zombie.transform()
                    .Find("Root/Model/Body/Skull")
                    ->gameObject()
                    .GetComponent<Zombie::EnemyPart>();
  ASSERT_NE(head, nullptr);
  ASSERT_NE(skull, nullptr);
  // Two hits of only 0.1 damage are enough to destroy the skull part.
  for (int shot = 0; shot < 2; ++shot)
    head->TakeDamage(0.1f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, skull);
  ASSERT_FALSE(skull->IsAlive());
  // Checked before any frame runs, so the burst must be switched on by the hit itself, with all
  // its parents active too.
  EXPECT_TRUE(burst->gameObject().activeInHierarchy());
  app_.RunFrame();
  auto* blood = burst->gameObject().GetComponent<engine::ParticleSystem>();
  ASSERT_NE(blood, nullptr);
  EXPECT_GT(blood->particleCount(), 0);
  for (const char* chips : {"Skull", "Brain"})
    EXPECT_GT(
        burst->Find(chips)->gameObject().GetComponent<engine::ParticleSystem>()->particleCount(), 0)
        << chips;

  zombie.Kill();
  // Longer than the pool's delay of 1 second, leaving half a second for the corpse to be down; a
  // single pool is expected for the whole body.
  app_.RunSeconds(1.5);
  EXPECT_EQ(Decals("BloodPool").size(), 1u);
}

}  // namespace
}  // namespace Game
