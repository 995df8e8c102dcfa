/*
 * Checks how damage travels through a zombie's ragdoll: from a limb to one of its parts, from a
 * torn bone to the limbs beyond it, and from a lost organ to the zombie's death. Each test builds
 * its zombies from the two JSON texts, one giving the object tree and the other the controller
 * that lists the limbs. Hits go in through a limb together with the part that was struck, or
 * through a prop touched by a limb's collider. Parts must be looked up before they are torn off,
 * because a loose part may change its parent.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/physics/free_piece.h"
#include "engine/physics/sphere_collider.h"
#include "game/ObjectGettingDamage.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/Organ.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using BaseCore::LimbType;
using Zombie::Enemy;
using Zombie::EnemyPart;
using Zombie::Limb;

// A body of four limbs: the head (skull carrying it, neck, brain held by the skull), the left
// upper arm (bone carrying it, skin), the left forearm and the left hand, chained outward.
constexpr const char* kBody = R"(
    {"name": "Ragdoll", "children": [
      {"name": "Hips", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
      {"name": "LeftLeg", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]},
      {"name": "Head", "position": [0, 1.6, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "SphereCollider"},
        {"type": "Limb", "fields": {"Type": "Head", "_achievementType": "CriticalHitInHead",
          "Rigidbody": {"path": "Ragdoll/Head"}, "Collider": {"path": "Ragdoll/Head"}}}]},
      {"name": "LeftArm", "position": [0.3, 1.4, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "Limb", "fields": {"Type": "L_UpperArm", "Rigidbody": {"path": "Ragdoll/LeftArm"},
          "_child": {"path": "Ragdoll/LeftForeArm"}}}]},
      {"name": "LeftForeArm", "position": [0.5, 1.4, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "Limb", "fields": {"Type": "L_LowerArm",
          "Rigidbody": {"path": "Ragdoll/LeftForeArm"}, "_child": {"path": "Ragdoll/LeftHand"}}}]},
      {"name": "LeftHand", "position": [0.7, 1.4, 0], "components": [
        {"type": "Rigidbody", "fields": {"useGravity": false}},
        {"type": "Limb", "fields": {"Type": "L_Hand", "Rigidbody": {"path": "Ragdoll/LeftHand"}}}]}
    ]},
    {"name": "Body", "children": [
      {"name": "Skull", "position": [0, 1.7, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Sphere"}},
        {"type": "EnemyPart", "fields": {"Type": "Skull", "OwnerType": "Head",
          "IsSupportPart": true, "_maxHits": 1, "SkinnedMesh": {"path": "Body/Skull"},
          "NotRigidlyAttachedParts": [{"path": "Body/Brain"}]}}]},
      {"name": "Neck", "position": [0, 1.5, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Neck", "OwnerType": "Head", "_maxHits": 1,
          "SkinnedMesh": {"path": "Body/Neck"}}}]},
      {"name": "Brain", "position": [0, 1.7, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Sphere"}},
        {"type": "EnemyPart", "fields": {"Type": "Organ", "OwnerType": "Head",
          "SkinnedMesh": {"path": "Body/Brain"}}},
        {"type": "Organ", "fields": {"Type": "Brain", "_organ": {"path": "Body/Brain"},
          "_retentionPieces": [{"_enemyPart": [{"path": "Body/Skull"}]}]}}]},
      {"name": "ArmBone", "position": [0.3, 1.4, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Bone", "OwnerType": "L_UpperArm",
          "IsSupportPart": true, "_maxHits": 1, "SkinnedMesh": {"path": "Body/ArmBone"}}}]},
      {"name": "ArmSkin", "position": [0.3, 1.4, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Skin", "OwnerType": "L_UpperArm",
          "SkinnedMesh": {"path": "Body/ArmSkin"}}}]},
      {"name": "ForeArmSkin", "position": [0.5, 1.4, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Skin", "OwnerType": "L_LowerArm",
          "SkinnedMesh": {"path": "Body/ForeArmSkin"}}}]},
      {"name": "HandSkin", "position": [0.7, 1.4, 0], "components": [
        {"type": "SkinnedMeshRenderer", "fields": {"primitive": "Box"}},
        {"type": "EnemyPart", "fields": {"Type": "Skin", "OwnerType": "L_Hand",
          "SkinnedMesh": {"path": "Body/HandSkin"}}}]}
    ]})";

// Names the same four limbs as the tree above, by path, so a limb renamed there has to be renamed
// here too. The hips and the left leg have bodies but no Limb, and so are not listed.
constexpr const char* kRagdoll = R"(
    {"type": "RagdollController", "fields": {"_owner": {"path": ""}, "limbs": [
      {"path": "Ragdoll/Head"}, {"path": "Ragdoll/LeftArm"}, {"path": "Ragdoll/LeftForeArm"},
      {"path": "Ragdoll/LeftHand"}]}})";

// A prop that counts the damage it takes, and is hit on request.
class CountingProp : public ObjectGettingDamage {
  ENGINE_TYPE(CountingProp) { type.Base<ObjectGettingDamage>(); }

  // Adds up the damage and leaves the prop unbroken, so one prop can be touched several times in a
  // test.
  void TakeDamage(float damage, glm::vec3 /*direction*/) override { taken += damage; }
  // Sets nothing but the collider; the zombie and the limb have to be found from it.
  void HitBy(engine::Collider& collider) {
    engine::Collision collision;
    collision.collider = &collider;
    OnCollisionEnter(collision);
  }
  // Opens the inherited switch to the tests, so that one prop can be tried both ways on the same
  // zombie.
  void SetDealsDamageToZombies(bool deals) { _isDealsDamageToZombies = deals; }

  float taken = 0.0f;
};

class RagdollTest : public testing::ZombieSceneTest {
 protected:
  Enemy& CreateBody() {
    return CreateZombie(R"("Ragdoll": {"path": ""}, "_rigidbodyHips": {"path": "Ragdoll/Hips"})",
                        10.0f, kBody, kRagdoll);
  }
  // The path holds while the part still hangs under Body. A part carried off by a bone gets that
  // bone as its parent, and this lookup would then return null and be dereferenced.
  static EnemyPart& Part(Enemy& zombie, const std::string& name) {
    return *zombie.transform().Find("Body/" + name)->gameObject().GetComponent<EnemyPart>();
  }
  static Limb& BodyLimb(Enemy& zombie, const std::string& name) {
    return *zombie.transform().Find("Ragdoll/" + name)->gameObject().GetComponent<Limb>();
  }
  static bool Lost(const Enemy& zombie, LimbType type) {
    const auto& lost = zombie.DestroyedLimbs();
    return std::find(lost.begin(), lost.end(), type) != lost.end();
  }
};

// The head owns three parts, skull, neck and brain, of which two can be hit. The whole body has 3
// + 2 + 1 + 1 = 7, counting head, upper arm, forearm and hand.
TEST_F(RagdollTest, InitiationPreparesHiddenPiecesAndGivesEachPartToItsLimb) {
  Enemy& zombie = CreateBody();
  Limb& head = BodyLimb(zombie, "Head");
  EXPECT_EQ(head.PartsFull().size(), 3u);
  // The brain is never hit directly.
  EXPECT_EQ(head.PartsTakingDamage().size(), 2u);
  EnemyPart& skull = Part(zombie, "Skull");
  EXPECT_EQ(skull.Owner(), &head);
  EXPECT_TRUE(skull.IsCanDamaged());
  // The loose piece is made in advance and kept out of sight: its renderer is off and its body
  // kinematic until the part is torn off.
  ASSERT_NE(skull.Piece(), nullptr);
  EXPECT_FALSE(skull.Piece()->meshRenderer()->enabled());
  EXPECT_TRUE(skull.Piece()->rigidbody()->isKinematic());
  EXPECT_EQ(zombie.Ragdoll->EnemyParts().size(), 7u);
}

TEST_F(RagdollTest, SkinComesOffOnItsSecondHitAndShrinksAway) {
  Enemy& zombie = CreateBody();
  zombie.ActivateBehavior(*player_);
  Limb& arm = BodyLimb(zombie, "LeftArm");
  EnemyPart& skin = Part(zombie, "ArmSkin");
  arm.TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, &skin);
  EXPECT_TRUE(skin.IsAlive());
  // One point of damage leaves 19, so the zombie started with 20. The hit is charged to the zombie
  // even though the skin holds.
  EXPECT_FLOAT_EQ(zombie.Hp(), 19.0f);
  arm.TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, &skin);
  EXPECT_FALSE(skin.IsAlive());
  // No longer alive as part of the body, but active as a flying piece. Its renderer and body are
  // now in the opposite state to the one they were prepared in.
  EXPECT_TRUE(skin.IsActive());
  EXPECT_TRUE(skin.Piece()->meshRenderer()->enabled());
  EXPECT_FALSE(skin.Piece()->rigidbody()->isKinematic());
  // The upper arm is carried by its bone, which was not hit, so losing the skin does not cost the
  // limb.
  EXPECT_TRUE(arm.IsAlive());
  // The part is destroyed at the end of its flight, so its disappearance is watched through a Ref
  // and not through the reference above.
  const engine::Ref<EnemyPart> piece = &skin;
  app_.RunSeconds(1.5);
  EXPECT_FALSE(piece);
}

TEST_F(RagdollTest, ShootingOffTheUpperArmBoneCarriesTheForearmAndHandAway) {
  Enemy& zombie = CreateBody();
  zombie.ActivateBehavior(*player_);
  EnemyPart& bone = Part(zombie, "ArmBone");
  EnemyPart& handSkin = Part(zombie, "HandSkin");
  EnemyPart& armSkin = Part(zombie, "ArmSkin");
  // The bone allows a single hit and is the support part of the arm, so this one hit takes the
  // limb. The loss then follows the child links from upper arm to forearm to hand.
  BodyLimb(zombie, "LeftArm").TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, &bone);
  EXPECT_TRUE(bone.IsActive());
  EXPECT_FALSE(BodyLimb(zombie, "LeftArm").IsAlive());
  EXPECT_FALSE(BodyLimb(zombie, "LeftForeArm").IsAlive());
  EXPECT_FALSE(BodyLimb(zombie, "LeftHand").IsAlive());
  // The hand's skin hangs directly on the torn bone, with no forearm in between, so everything
  // beyond the break flies as one piece.
  EXPECT_EQ(handSkin.transform().parent(), &bone.transform());
  EXPECT_EQ(armSkin.transform().parent(), &bone.transform());
  EXPECT_TRUE(Lost(zombie, LimbType::L_LowerArm));
  EXPECT_TRUE(Lost(zombie, LimbType::L_Hand));
  EXPECT_TRUE(Lost(zombie, LimbType::L_UpperArm));
  EXPECT_TRUE(zombie.IsAlive());
}

TEST_F(RagdollTest, TornNeckGrantsTheHeadCriticalHitButNotWhenAWallTearsIt) {
  std::vector<std::string> heard;
  // The message is a view that need not outlast the call, so the handler stores a string of its
  // own.
  BaseCore::Events::Achievement.Subscribe(
      this, [&](std::string_view message) { heard.emplace_back(message); });
  Enemy& zombie = CreateBody();
  Limb& head = BodyLimb(zombie, "Head");
  // The neck gives way after a single hit, and its loss raises the achievement authored on the
  // head.
  head.TakeDamage(1.0f, glm::vec3(0.0f), nullptr, &Part(zombie, "Neck"));
  EXPECT_EQ(heard, std::vector<std::string>{"critical_hit_in_head"});

  heard.clear();
  Enemy& other = CreateBody();
  Limb& otherHead = BodyLimb(other, "Head");
  EnemyPart& neck = Part(other, "Neck");
  // No part is named here, so the limb itself has to choose what to tear. The neck goes as it did
  // before, but no achievement may be heard.
  otherHead.TakeDamageFromAnObject(10);
  EXPECT_TRUE(other.IsTakeDamageFromAnObject);
  EXPECT_FALSE(neck.IsAlive());
  EXPECT_TRUE(heard.empty());
  // The lock refuses more object damage until it clears.
  app_.RunSeconds(0.25);
  EXPECT_FALSE(other.IsTakeDamageFromAnObject);
}

TEST_F(RagdollTest, ABrainLeftWithoutItsSkullTakesTheHeadAndKills) {
  Enemy& zombie = CreateBody();
  zombie.ActivateBehavior(*player_);
  auto& brain = *Part(zombie, "Brain").gameObject().GetComponent<Zombie::Organ>();
  brain.StartCheck();
  app_.RunSeconds(0.5);
  // Half a second of checking with the skull in place must leave the brain where it is.
  EXPECT_FALSE(brain.IsDropOut());
  // The skull blown off (as by a blast) lets the brain fall out; the neck still holds the head.
  EnemyPart& brainPart = Part(zombie, "Brain");
  Part(zombie, "Skull").TearOffPart(true, false);
  // The brain part is lost together with the skull, yet the zombie is still alive. Death comes
  // later, when the running check finds the brain unheld, which must happen within 0.35 s.
  EXPECT_FALSE(brainPart.IsAlive());
  EXPECT_TRUE(zombie.IsAlive());
  app_.RunSeconds(0.35);
  EXPECT_TRUE(brain.IsDropOut());
  EXPECT_FALSE(zombie.IsAlive());
}

TEST_F(RagdollTest, PropsAreDamagedByAnyZombieButTearPartsOfDeadOnesOnly) {
  auto& prop = app_.scene().CreateObject("Crate").AddComponent<CountingProp>();
  Enemy& zombie = CreateBody();
  auto& head = *BodyLimb(zombie, "Head").gameObject().GetComponent<engine::SphereCollider>();
  prop.HitBy(head);
  EXPECT_FLOAT_EQ(prop.taken, 1.0f);
  EXPECT_FALSE(zombie.IsTakeDamageFromAnObject);

  // From here on the same contact may also hurt the zombie, provided the prop is set to do so.
  zombie.Kill();
  prop.SetDealsDamageToZombies(false);
  prop.HitBy(head);
  EXPECT_FALSE(zombie.IsTakeDamageFromAnObject);
  prop.SetDealsDamageToZombies(true);
  EnemyPart& neck = Part(zombie, "Neck");
  prop.HitBy(head);
  // Three contacts at 1 point each: one from the living zombie and two from the dead one. The prop
  // is damaged even while its own damage to zombies is switched off.
  EXPECT_FLOAT_EQ(prop.taken, 3.0f);
  EXPECT_TRUE(zombie.IsTakeDamageFromAnObject);
  EXPECT_FALSE(neck.IsAlive());
}

TEST_F(RagdollTest, ZombieDestroyedWithPiecesFlyingLeavesNothingBehind) {
  Enemy& zombie = CreateBody();
  zombie.ActivateBehavior(*player_);
  EnemyPart& skin = Part(zombie, "ArmSkin");
  BodyLimb(zombie, "LeftArm").TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, &skin);
  // The second hit tears the skin off, and the explosion below is added while that piece is in
  // flight.
  BodyLimb(zombie, "LeftArm").TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, 1.0f), nullptr, &skin);
  zombie.TakeExplosion(glm::vec3(0.0f, 1.0f, 0.0f), 2.0f, true);
  app_.RunSeconds(0.2);
  app_.scene().Destroy(zombie.gameObject());
  // Runs well past the 1.5 s in which a loose skin disappears. There is no expectation to check:
  // the test passes if no step left over from the flight reaches the destroyed zombie.
  app_.RunSeconds(3.0);
}

}  // namespace
}  // namespace Game
