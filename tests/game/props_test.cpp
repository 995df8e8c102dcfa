// The breakable props and explosives, on their authored templates in assets/props/ and small
// fixtures where a template would hide the fault.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/analytics/VibrationsController.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/free_piece.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/services/haptics.h"
#include "game/DestructibleDoor.h"
#include "game/Level.h"
#include "game/props/Blast.h"
#include "game/props/Bomb.h"
#include "game/props/Box.h"
#include "game/props/DestroyObject.h"
#include "game/props/ExplosionBarrel.h"
#include "game/props/ExplosionReceiver.h"
#include "game/props/FridgeDestroy.h"
#include "game/props/PartWashingMachine.h"
#include "game/props/PieceObject.h"
#include "game/props/PropPieces.h"
#include "game/props/RoofDestroy.h"
#include "game/props/TVDestroy.h"
#include "game/props/ThrowingWave.h"
#include "game/props/WashingMachineDestroy.h"
#include "game/props/WoodClosetDestroy.h"
#include "game/zombie/EnemyPart.h"
#include "game/zombie/RagdollController.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using Zombie::Enemy;

// Counts the explosions that reach it.
class ExplosionCounter : public engine::Component, public IDamageable {
  ENGINE_TYPE(ExplosionCounter) {}

  // Only the latest call's arguments are kept, so a test that cares about repeats has to look at
  // the count as well.
  void TakeExplosion(glm::vec3 direction, float explosionForce, bool isDamaging) override {
    ++count;
    lastDirection = direction;
    lastForce = explosionForce;
    lastDamaging = isDamaging;
  }

  int count = 0;
  glm::vec3 lastDirection{0.0f};
  float lastForce = 0.0f;
  bool lastDamaging = false;
};
ENGINE_REGISTER(ExplosionCounter)

// A box a test can touch with a collider, as the physics engine would on contact.
class TouchedBox : public Box {
  ENGINE_TYPE(TouchedBox) { type.Base<Box>(); }

  // Only the collider is filled in, so a box reacting to this touch can learn about the other side
  // through nothing else.
  void TouchedBy(engine::Collider& collider) {
    engine::Collision collision;
    collision.collider = &collider;
    OnCollisionEnter(collision);
  }
};
ENGINE_REGISTER(TouchedBox)

class PropsTest : public testing::ZombieSceneTest {
 protected:
  void SetUp() override {
    ZombieSceneTest::SetUp();
    engine::Scene& scene = app_.scene();
    engine::GameObject& ground = scene.CreateObject("Ground");
    // The slab is 1 unit thick and centred half a unit down, which puts its top at y = 0, where
    // the props stand.
    ground.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(60.0f, 1.0f, 60.0f));
    level_ = &scene.CreateObject("Level").AddComponent<Level>();
    // Broken pieces are moved under this transform, so its children are what the tests count as
    // loose.
    runtime_ = &scene.CreateObject("Runtime", &level_->transform()).transform();
    level_->Runtime = runtime_;
    BaseCore::Controllers::Level = level_;
  }

  // A frame runs after the prop is placed, so each call also advances everything already in the
  // scene. Tests that build several props must allow for that.
  engine::GameObject& Prop(const std::string& name, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "props/" + name));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    return copy;
  }

  Enemy& Zombie(const std::string& file, glm::vec3 position) {
    engine::GameObject& copy = app_.scene().Instantiate(Template(assets_, "enemies/" + file));
    copy.transform().SetPosition(position);
    app_.RunFrame();
    return *copy.GetComponent<Enemy>();
  }

  // A listener on an editor-bound event, counting its calls.
  static int* Count(engine::BoundEvent& event) {
    // The caller owns the counter and must keep it alive for as long as the event can fire,
    // because the listener holds only a bare pointer.
    auto* calls = new int(0);
    event.AddListener([calls] { ++*calls; });
    return calls;
  }

  // Only a direct child of the runtime transform counts, not something deeper in the tree.
  bool InRuntime(const engine::Transform& piece) const { return piece.parent() == runtime_; }

  engine::AssetStore assets_{std::filesystem::path(GRAVERUN_SOURCE_DIR) / "assets"};
  Level* level_ = nullptr;
  engine::Transform* runtime_ = nullptr;
};

TEST_F(PropsTest, MachinesFallApartOnceIntoLoosePiecesAndOnlyTheFridgeIgnoresExplosions) {
  struct Case {
    const char* file;
    bool breaksInExplosion;
  };
  const Case cases[] = {
      {"fridge.json", false}, {"washing_machine.json", true}, {"television.json", true}};
  float x = 0.0f;
  for (const Case& c : cases) {
    // By an explosion.
    engine::GameObject& caught = Prop(c.file, glm::vec3(x += 4.0f, 0.0f, 0.0f));
    Blast(app_.scene(), caught.transform().position() + glm::vec3(0.5f, 0.5f, 0.0f), 2.0f, 3.0f,
          kExplosionLayers, true);
    app_.RunFrame();
    const int childrenLeft = caught.transform().childCount();
    // A machine that falls apart loses its own rigidbody, so the body is missing exactly when the
    // explosion broke it.
    EXPECT_EQ(caught.GetComponent<engine::Rigidbody>() == nullptr, c.breaksInExplosion) << c.file;

    // By a shot, twice.
    engine::GameObject& shot = Prop(c.file, glm::vec3(x += 4.0f, 0.0f, 0.0f));
    auto* prop = shot.GetComponent<ObjectGettingDamage>();
    // The children are noted before the shot, because the pieces leave this parent when the
    // machine breaks and could not be found under it afterwards.
    std::vector<engine::Transform*> before;
    for (int i = 0; i < shot.transform().childCount(); ++i)
      before.push_back(shot.transform().GetChild(i));
    prop->TakeDamage(20.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    app_.RunFrame();
    EXPECT_EQ(shot.GetComponent<engine::Rigidbody>(), nullptr) << c.file;
    int loose = 0;
    for (engine::Transform* piece : before) {
      // Parts that stay with the machine are skipped; only those that moved to the runtime
      // transform must have a body and a working collider.
      if (!InRuntime(*piece)) continue;
      ++loose;
      auto* body = piece->gameObject().GetComponent<engine::Rigidbody>();
      ASSERT_NE(body, nullptr) << c.file << " " << piece->gameObject().name();
      EXPECT_FLOAT_EQ(body->mass(), kLoosePieceMass);
      EXPECT_TRUE(piece->gameObject().GetComponent<engine::Collider>()->enabled());
    }
    EXPECT_GE(loose, 5) << c.file;
    // Hitting the wreck again must not release anything more, so this count has to stay the same.
    const int looseAfterFirst = runtime_->childCount();
    prop->TakeDamage(20.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    app_.RunFrame();
    EXPECT_EQ(runtime_->childCount(), looseAfterFirst) << c.file;
    if (!c.breaksInExplosion) {
      EXPECT_GT(childrenLeft, 5) << c.file;
    }
  }
}

TEST_F(PropsTest, ATelevisionShowsItsPictureAndStaysBrokenWhenHitAgain) {
  engine::GameObject& set = Prop("television.json", glm::vec3(0.0f));
  auto& tv = *set.GetComponent<TVDestroy>();
  auto& screen = *set.transform().Find("Screen")->gameObject().GetComponent<engine::Renderer>();
  // The picture is looked up afresh on each call from the second material, so it follows a texture
  // change made after this line.
  const auto picture = [&] { return screen.materials()[1]->GetTexture("_MainTex"); };
  EXPECT_EQ(tv.ScreenState(), TVScreenState::On);
  EXPECT_EQ(picture(), "tv_screen_on");
  std::unique_ptr<int> events(Count(tv.OnDestroyTV));
  tv.TakeDamage(5.0f, glm::vec3(1.0f, 0.0f, 0.0f));
  // A second blow of a different kind arrives after the shot, and the single event shows that both
  // go through the same one-time break.
  tv.TakeExplosion(glm::vec3(1.0f, 0.0f, 0.0f), 10.0f, true);
  EXPECT_EQ(tv.ScreenState(), TVScreenState::Broken);
  EXPECT_EQ(picture(), "tv_screen_broken");
  EXPECT_EQ(*events, 1);
}

TEST_F(PropsTest, AWashingMachineHatchSwapsToItsBrokenLookAtTheEndOfTheFrame) {
  engine::GameObject& machine = Prop("washing_machine.json", glm::vec3(0.0f));
  engine::Transform& hatch = *machine.transform().Find("Hatch");
  auto& part = *hatch.gameObject().GetComponent<PartWashingMachine>();
  engine::GameObject& whole = hatch.Find("Whole")->gameObject();
  engine::GameObject& broken = hatch.Find("Broken")->gameObject();
  std::unique_ptr<int> events(Count(part.OnDestroyPart));
  // The hit alone changes nothing visible: the whole hatch is still active until a frame has run.
  part.TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, -1.0f));
  EXPECT_TRUE(whole.activeSelf());
  app_.RunFrame();
  EXPECT_FALSE(whole.activeSelf());
  EXPECT_TRUE(broken.activeSelf());
  // Once under the runtime transform, the broken hatch no longer depends on the machine as its
  // parent.
  EXPECT_TRUE(InRuntime(broken.transform()));
  part.TakeDamage(1.0f, glm::vec3(0.0f, 0.0f, -1.0f));
  app_.RunFrame();
  EXPECT_EQ(*events, 1);
}

TEST_F(PropsTest, ABoxJumpsAlongTheHitWithALiftAndFliesWithAnExplosion) {
  engine::GameObject& crate = Prop("box_crate.json", glm::vec3(0.0f, 0.4f, 0.0f));
  auto& box = *crate.GetComponent<Box>();
  auto& body = *crate.GetComponent<engine::Rigidbody>();
  // The push is 2 although the damage is 3. The lift lies between 0.3 and 0.8 of the push, hence
  // 0.6 to 1.6.
  box.TakeDamage(3.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  // Push 2: forward 2, up between 0.6 and 1.6.
  EXPECT_NEAR(body.velocity().z, 2.0f, 1e-3f);
  EXPECT_GE(body.velocity().y, 0.6f - 1e-3f);
  EXPECT_LE(body.velocity().y, 1.6f + 1e-3f);
  // Stopped first, so the speed read next comes from the explosion alone. That force is used as a
  // speed directly: 7 gives 7, even with damage turned off.
  body.SetVelocity(glm::vec3(0.0f));
  box.TakeExplosion(glm::vec3(1.0f, 0.0f, 0.0f), 7.0f, false);
  EXPECT_NEAR(body.velocity().x, 7.0f, 1e-3f);
}

TEST_F(PropsTest, LivingZombiesPushBoxesUnharmedWhileDeadOnesLoseParts) {
  for (bool dead : {false, true}) {
    // The dead zombie is set 10 units to the side, clear of the living one from the first round.
    Enemy& zombie = Zombie("zombie_walker.json", glm::vec3(dead ? 10.0f : 0.0f, 0.0f, 8.0f));
    if (dead) zombie.Kill();
    app_.RunFrame();
    engine::GameObject& crate = app_.scene().CreateObject("Crate");
    crate.transform().SetPosition(glm::vec3(0.0f, 3.0f, 0.0f));
    crate.AddComponent<engine::BoxCollider>();
    auto& body = crate.AddComponent<engine::Rigidbody>();
    // Without gravity, the upward speed checked below can come only from the push.
    body.SetUseGravity(false);
    auto& box = crate.AddComponent<TouchedBox>();
    // The arm's collider is handed over directly, so the crate can hang far from the zombie and
    // still be touched by it.
    box.TouchedBy(*zombie.transform()
                       .Find("Ragdoll/LeftForeArm")
                       ->gameObject()
                       .GetComponent<engine::Collider>());
    // Damage 1 upward: a lift of 1.3 to 1.8 times the push of 2.
    EXPECT_GE(body.velocity().y, 2.6f - 1e-3f);
    EXPECT_LE(body.velocity().y, 3.6f + 1e-3f);
    EXPECT_EQ(zombie.IsTakeDamageFromAnObject, dead);
    EXPECT_EQ(zombie.IsAlive(), !dead);
  }
}

TEST_F(PropsTest, ABrokenTableScattersInwardThenItsPiecesSinkAndStop) {
  engine::GameObject& table = Prop("table.json", glm::vec3(0.0f));
  auto& prop = *table.GetComponent<DestroyObject>();
  std::unique_ptr<int> events(Count(prop.OnDestroyObject));
  // The explosion swaps the whole table for its broken copy within this call, so the pieces can be
  // examined before a frame has run.
  prop.TakeExplosion(glm::vec3(0.0f, 0.0f, 1.0f), 5.0f, true);
  EXPECT_FALSE(table.transform().Find("Whole")->gameObject().activeSelf());
  EXPECT_TRUE(table.transform().Find("Broken")->gameObject().activeSelf());
  engine::Transform& left = *table.transform().Find("Broken/Top_Left");
  auto& leftBody = *left.gameObject().GetComponent<engine::Rigidbody>();
  EXPECT_GT(leftBody.velocity().x, 0.0f);  // toward the centre
  EXPECT_GT(leftBody.velocity().y, 0.0f);
  // The table is already broken, so this hit must not raise the event a second time.
  prop.TakeDamage(1.0f, glm::vec3(0.0f));
  EXPECT_EQ(*events, 1);
  auto& collider = *left.gameObject().GetComponent<engine::Collider>();
  // The pieces go in two stages. Between 2.4 and 2.6 seconds they lose their colliders and sink
  // through the floor while still falling; by 3.35 seconds their bodies are kinematic and have
  // stopped.
  app_.RunSeconds(2.4);
  EXPECT_TRUE(collider.enabled());
  app_.RunSeconds(0.2);
  EXPECT_FALSE(collider.enabled());
  EXPECT_FALSE(leftBody.isKinematic());
  app_.RunSeconds(0.75);
  EXPECT_TRUE(leftBody.isKinematic());
}

TEST_F(PropsTest, APropMissingItsOptionalLinksStillBreaks) {
  engine::GameObject& bare = app_.scene().CreateObject("Bare");
  auto& swap = bare.AddComponent<DestroyObject>();
  auto& fridge = bare.AddComponent<FridgeDestroy>();
  auto& tv = bare.AddComponent<TVDestroy>();
  auto& closet = bare.AddComponent<WoodClosetDestroy>();
  // Held through a reference because the barrel removes itself after going off, and the test needs
  // to ask later whether it still exists.
  engine::Ref<ExplosionBarrel> barrel(
      &app_.scene().CreateObject("Barrel").AddComponent<ExplosionBarrel>());
  std::unique_ptr<int> swapped(Count(swap.OnDestroyObject));
  std::unique_ptr<int> splinters(Count(closet.OnDestroyPieceDoor));
  swap.TakeDamage(1.0f, glm::vec3(0.0f));
  fridge.TakeDamage(1.0f, glm::vec3(0.0f));
  tv.TakeDamage(1.0f, glm::vec3(0.0f));
  closet.TakeDamage(1.0f, glm::vec3(0.0f));
  // Opening is tried too, on a closet that has neither doors nor an animation to play.
  closet.OpenDoors();
  barrel->TakeDamage(1.0f, glm::vec3(0.0f));
  EXPECT_TRUE(barrel->isExplosion);
  app_.RunSeconds(0.5);
  EXPECT_EQ(*swapped, 1);
  EXPECT_TRUE(fridge.IsDestroy());
  EXPECT_EQ(tv.ScreenState(), TVScreenState::Broken);
  // With no door pieces to lose, the closet must not announce a splinter.
  EXPECT_EQ(*splinters, 0);
  // A barrel that went off is gone by now.
  EXPECT_FALSE(barrel);
  // Destroying the object straight afterwards also runs its components' cleanup without their
  // links.
  app_.scene().Destroy(bare);
  app_.RunFrame();
}

TEST_F(PropsTest, AClosetSplintersAtMostOnePieceEveryHalfSecondUntilItsDoorsAreBare) {
  engine::GameObject& wardrobe = Prop("closet.json", glm::vec3(0.0f));
  auto& closet = *wardrobe.GetComponent<WoodClosetDestroy>();
  // Without the authored reaction, so the doors stay shut.
  closet.OnDestroyPieceDoor = {};
  std::unique_ptr<int> splinters(Count(closet.OnDestroyPieceDoor));
  const int pieces = static_cast<int>(closet.PiecesLeft() + closet.PiecesRight());
  app_.RunSeconds(0.6);
  // Two hits together and a third 0.3 seconds later all fall inside one half-second gap, so only
  // one piece may come off.
  closet.TakeDamage(1.0f, glm::vec3(0.0f));
  closet.TakeDamage(1.0f, glm::vec3(0.0f));
  app_.RunSeconds(0.3);
  closet.TakeDamage(1.0f, glm::vec3(0.0f));
  EXPECT_EQ(*splinters, 1);
  EXPECT_EQ(static_cast<int>(closet.PiecesLeft() + closet.PiecesRight()), pieces - 1);
  // Each wait of 0.52 seconds is just over the gap, so every round can take one piece. The rounds
  // go on after the doors are bare, and the event count must still equal the number of pieces.
  for (int i = 0; i < 40; ++i) {
    app_.RunSeconds(0.52);
    closet.TakeDamage(1.0f, glm::vec3(0.0f));
  }
  EXPECT_EQ(closet.PiecesLeft() + closet.PiecesRight(), 0u);
  EXPECT_EQ(*splinters, pieces);
  // The splinters keep their colliders and fall loose.
  EXPECT_EQ(runtime_->childCount(), pieces);
}

TEST_F(PropsTest, AClosetOpensItsDoorsAfterItsDelayUnlessDestroyedFirst) {
  for (bool destroyedFirst : {false, true}) {
    engine::GameObject& wardrobe = Prop("closet.json", glm::vec3(destroyedFirst ? 5.0f : 0.0f));
    auto& closet = *wardrobe.GetComponent<WoodClosetDestroy>();
    auto& doors = *wardrobe.GetComponent<engine::LegacyAnimation>();
    const size_t pieces = closet.PiecesLeft() + closet.PiecesRight();
    closet.OpenDoors();
    // The repeated call must not open the doors twice: the closet is expected to lose two pieces
    // in all, not four.
    closet.OpenDoors();
    EXPECT_TRUE(closet.IsOpen());
    app_.RunFrames(2);  // 33 ms of the 100 ms delay
    EXPECT_FALSE(doors.isPlaying());
    // Destroyed while the delay is still running, so the pending opening has to end together with
    // the closet.
    if (destroyedFirst) app_.scene().Destroy(wardrobe);
    app_.RunSeconds(0.2);
    if (destroyedFirst) {
      // The first round left two splinters here, and a third would mean that the destroyed closet
      // had opened after all.
      EXPECT_EQ(runtime_->childCount(), 2) << "only the first closet's splinters";
      continue;
    }
    EXPECT_TRUE(doors.IsPlaying("OpenDoors"));
    EXPECT_EQ(closet.PiecesLeft() + closet.PiecesRight(), pieces - 2);
    // Equal counts show that the two lost pieces came one from each door.
    EXPECT_EQ(closet.PiecesLeft(), closet.PiecesRight());
  }
}

TEST_F(PropsTest, ABlastReachesAReceiverFirstThenADamageableThenABody) {
  engine::Scene& scene = app_.scene();
  engine::GameObject& owner = scene.CreateObject("Owner");
  auto& ownerCounter = owner.AddComponent<ExplosionCounter>();
  const auto sphere = [&](const char* name, glm::vec3 at) -> engine::GameObject& {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(at);
    object.AddComponent<engine::SphereCollider>();
    return object;
  };
  engine::GameObject& limb = sphere("Limb", glm::vec3(2.0f, 1.0f, 0.0f));
  // The limb carries both a receiver and a counter of its own. The blast must go to the receiver's
  // owner and pass the limb's counter by.
  limb.AddComponent<ExplosionReceiver>().SetOwner(&owner);
  auto& bypassed = limb.AddComponent<ExplosionCounter>();
  engine::GameObject& prop = sphere("Prop", glm::vec3(0.0f, 1.0f, 2.0f));
  auto& propCounter = prop.AddComponent<ExplosionCounter>();
  auto& propBody = prop.AddComponent<engine::Rigidbody>();
  engine::GameObject& rock = sphere("Rock", glm::vec3(-2.0f, 1.0f, 0.0f));
  auto& rockBody = rock.AddComponent<engine::Rigidbody>();
  rockBody.SetUseGravity(false);
  engine::GameObject& post = sphere("Post", glm::vec3(0.0f, 1.0f, -2.0f));
  engine::GameObject& far = sphere("Far", glm::vec3(10.0f, 1.0f, 0.0f));
  far.AddComponent<ExplosionCounter>();
  // Only 1 unit from the centre, well inside the radius of 4, so nothing but its layer can keep
  // the blast from it.
  engine::GameObject& wall = sphere("OtherLayer", glm::vec3(0.0f, 1.0f, -1.0f));
  wall.SetLayer(engine::Layers::NameToLayer("Wall"));
  auto& wallCounter = wall.AddComponent<ExplosionCounter>();
  app_.RunFrame();

  // The blast does all its work within this call, which is why the results are read without
  // running a frame.
  Blast(scene, glm::vec3(0.0f, 1.0f, 0.0f), 4.0f, 6.0f, kExplosionLayers, true);
  EXPECT_EQ(ownerCounter.count, 1);
  // The direction runs from the centre to the limb, (2, 1, 0) minus (0, 1, 0), which has length 1
  // once normalised. The owner's own position plays no part.
  EXPECT_NEAR(ownerCounter.lastDirection.x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(ownerCounter.lastForce, 6.0f);
  EXPECT_TRUE(ownerCounter.lastDamaging);
  EXPECT_EQ(bypassed.count, 0);
  EXPECT_EQ(propCounter.count, 1);
  // An object that answers the explosion itself is not pushed as well; moving its body is left to
  // that object.
  EXPECT_NEAR(glm::length(propBody.velocity()), 0.0f, 1e-5f);
  // The rock has nothing that answers, so its body takes the force as speed, straight away from
  // the centre: 6 along negative x.
  EXPECT_NEAR(rockBody.velocity().x, -6.0f, 1e-4f);
  EXPECT_EQ(far.GetComponent<ExplosionCounter>()->count, 0);
  EXPECT_EQ(wallCounter.count, 0);
  (void)post;  // a static collider with nothing to tell: unaffected, and no crash
}

// However many of their colliders are in reach: a zombie's limbs hand the blast to it once, an
// object answers once, and a body of several colliders is pushed once.
TEST_F(PropsTest, ABlastAnswersOncePerOwnerAndPushesEachBodyOnce) {
  engine::Scene& scene = app_.scene();
  const auto sphere = [&](const char* name, glm::vec3 at,
                          engine::Transform* parent = nullptr) -> engine::GameObject& {
    engine::GameObject& object = scene.CreateObject(name, parent);
    object.transform().SetPosition(at);
    object.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
    return object;
  };
  engine::GameObject& owner = scene.CreateObject("Owner");
  auto& ownerCounter = owner.AddComponent<ExplosionCounter>();
  for (float y : {0.5f, 1.0f, 1.5f})
    sphere("Limb", glm::vec3(2.0f, y, 0.0f)).AddComponent<ExplosionReceiver>().SetOwner(&owner);
  engine::GameObject& prop = sphere("Prop", glm::vec3(0.0f, 1.0f, 2.0f));
  // The handle is a child without a counter, so the prop is in reach through three colliders but
  // has only one component to answer.
  sphere("PropHandle", glm::vec3(0.0f, 1.5f, 2.0f), &prop.transform());
  prop.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
  auto& propCounter = prop.AddComponent<ExplosionCounter>();
  engine::GameObject& crate = scene.CreateObject("Crate");
  crate.transform().SetPosition(glm::vec3(-2.0f, 1.0f, 0.0f));
  auto& crateBody = crate.AddComponent<engine::Rigidbody>();
  crateBody.SetUseGravity(false);
  for (float z : {-0.3f, 0.0f, 0.3f})
    sphere("Slat", glm::vec3(-2.0f, 1.0f, z), &crate.transform());
  app_.RunFrame();

  Blast(scene, glm::vec3(0.0f, 1.0f, 0.0f), 4.0f, 6.0f, kExplosionLayers, true);
  EXPECT_EQ(ownerCounter.count, 1);
  EXPECT_EQ(propCounter.count, 1);
  // One push gives a speed of 6, whereas one for each slat would give about 18. The direction may
  // lean a little, so the length is checked exactly and x only loosely.
  EXPECT_NEAR(glm::length(crateBody.velocity()), 6.0f, 1e-3f);
  EXPECT_LT(crateBody.velocity().x, -5.0f);
}

// A barrel throws the walker standing a metre from it a few metres, in one piece, and what the
// blast tore off lies on the floor: legs and arms on their bones, not only skin that shrinks.
TEST_F(PropsTest, ABarrelThrowsAZombieBesideItAFewMetresAndLeavesItsLimbsOnTheFloor) {
  std::vector<Enemy*> zombies;
  std::vector<ExplosionBarrel*> barrels;
  for (int i = 0; i < 4; ++i) {
    // The pairs stand at x = -24, -8, 8 and 24, far enough apart for each zombie to be thrown by
    // its own barrel.
    const glm::vec3 at(-24.0f + 16.0f * i, 0.0f, 0.0f);
    barrels.push_back(Prop("barrel.json", at).GetComponent<ExplosionBarrel>());
    // Each step of 1.6 radians is about a quarter turn, so the four zombies stand 1 unit from
    // their barrels on four different sides.
    const float side = 1.6f * static_cast<float>(i);
    zombies.push_back(
        &Zombie("zombie_walker.json", at + glm::vec3(std::sin(side), 0.0f, std::cos(side))));
  }
  app_.RunSeconds(0.5);
  for (ExplosionBarrel* barrel : barrels)
    barrel->TakeDamage(10.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  // Keeps the highest point each zombie's hips reach. The final position would not tell a proper
  // throw from a short hop or a flight off the map.
  std::vector<float> peaks(zombies.size(), 0.0f);
  for (int frame = 0; frame < 180; ++frame) {
    app_.RunFrame();
    for (size_t i = 0; i < zombies.size(); ++i)
      peaks[i] = std::max(peaks[i], LimbOf(*zombies[i], "Hips").Position().y);
  }
  int torn = 0;
  for (size_t i = 0; i < zombies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(zombies[i]->IsAlive());
    EXPECT_GT(peaks[i], 1.6f);
    EXPECT_LT(peaks[i], 4.0f);
    // A limb that is no longer alive counts as torn off.
    for (const auto& limb : zombies[i]->Ragdoll->Limbs())
      if (!limb->IsAlive()) ++torn;
  }
  EXPECT_GT(torn, 0);
  // Torn skin is gone by now; flesh on bone stays where it fell.
  int lying = 0;
  // Only pieces that came off, still have a body and lie below half a unit count, so anything
  // still in the air is left out.
  for (engine::FreePiece* piece : app_.scene().FindObjectsOfType<engine::FreePiece>())
    if (piece->cameOff() && piece->rigidbody() && piece->transform().position().y < 0.5f) ++lying;
  EXPECT_GT(lying, 0);
}

// A hundred zombies torn apart by one blast at once, then cleared away: nothing breaks.
TEST_F(PropsTest, AHundredZombiesTornApartAtOnce) {
  std::vector<engine::Ref<Enemy>> zombies;
  // The grid is 10 by 10 with steps of 1.2, covering x from -5.4 to 5.4 and z from 3 to 13.8. The
  // blast is centred on it, and the corners, about 7.6 away, lie within its radius of 10.
  for (int i = 0; i < 100; ++i)
    zombies.emplace_back(&Zombie("zombie_walker.json",
                                 glm::vec3(-5.4f + 1.2f * (i % 10), 0.0f, 3.0f + 1.2f * (i / 10))));
  Blast(app_.scene(), glm::vec3(0.0f, 0.5f, 8.4f), 10.0f, 9.0f, kExplosionLayers, true);
  app_.RunSeconds(2.0);
  int torn = 0;
  for (const auto& zombie : zombies) {
    ASSERT_TRUE(zombie);
    EXPECT_FALSE(zombie->IsAlive());
    for (const auto& limb : zombie->Ragdoll->Limbs())
      if (!limb->IsAlive()) ++torn;
  }
  // More than a hundred limbs from a hundred zombies means more than one each on average.
  EXPECT_GT(torn, 100);
  for (const auto& zombie : zombies)
    app_.scene().Destroy(zombie->gameObject());
  // Loops over a copy of the children, so that changes to the list during the loop cannot upset
  // it.
  for (engine::Transform* piece : std::vector<engine::Transform*>(runtime_->children()))
    app_.scene().Destroy(piece->gameObject());
  app_.RunFrame();
  app_.RunFrame();
  EXPECT_TRUE(app_.scene().FindObjectsOfType<engine::FreePiece>().empty());
}

TEST_F(PropsTest, BarrelsSetEachOtherOffAndEachGoesOffOnce) {
  engine::Haptics& haptics = app_.scene().GetSystem<engine::Haptics>();
  // This setting is shared by the whole program and points into the current scene, so it is reset
  // at the end of the test.
  BaseCore::VibrationsController::SetHaptics(&haptics);
  settings_.System.IsVibra = true;
  std::vector<engine::Ref<engine::GameObject>> chain;
  // The chain stands at x = 0, 2.5 and 5, so each barrel has a neighbour 2.5 units away, while the
  // lone one is 15 units from the last.
  for (int i = 0; i < 3; ++i)
    chain.emplace_back(&Prop("barrel.json", glm::vec3(i * 2.5f, 0.0f, 0.0f)));
  engine::GameObject& lone = Prop("barrel.json", glm::vec3(20.0f, 0.0f, 0.0f));
  // Two units from the third barrel but about 5.4 from the first, the only one that is shot.
  Enemy& zombie = Zombie("zombie_walker.json", glm::vec3(5.0f, 0.0f, 2.0f));
  app_.RunSeconds(1.0);
  chain[0]->GetComponent<ExplosionBarrel>()->TakeDamage(10.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  // No frame has run since the shot, so the whole chain went off inside that one call. The barrels
  // still exist here but are already marked for removal.
  for (const auto& barrel : chain) {
    ASSERT_TRUE(barrel);
    EXPECT_TRUE(barrel->GetComponent<ExplosionBarrel>()->isExplosion);
    EXPECT_TRUE(barrel->destroyRequested());
  }
  EXPECT_FALSE(lone.GetComponent<ExplosionBarrel>()->isExplosion);
  EXPECT_FALSE(zombie.IsAlive());
  EXPECT_LT(app_.scene().clock().timeScale(), 1.01f);
  EXPECT_TRUE(game_->SlowmotionTween.IsActive());
  EXPECT_GE(haptics.playCount(), 1);
  app_.RunSeconds(0.2);
  for (const auto& barrel : chain)
    EXPECT_FALSE(barrel);
  // The effects go five seconds later.
  const size_t objects = app_.scene().objectCount();
  app_.RunSeconds(5.5);
  EXPECT_LT(app_.scene().objectCount(), objects);
  BaseCore::VibrationsController::Reset();
}

TEST_F(PropsTest, AHarmlessWaveFromADeadThrowerSetsOffABarrelAfterItsDelay) {
  Enemy& thrower = Zombie("zombie_thrower.json", glm::vec3(0.0f, 0.0f, 6.0f));
  // Within the wave's reach, beyond that of the falling body.
  const engine::Ref<ExplosionBarrel> barrel =
      Prop("barrel.json", glm::vec3(3.0f, 0.0f, 6.0f)).GetComponent<ExplosionBarrel>();
  app_.RunSeconds(0.5);
  auto& wave = *thrower.GetComponent<ThrowingWave>();
  thrower.Kill();
  const float diedAt = Now();
  // The wave starts in the same call that kills the thrower, but the barrel must not react yet.
  EXPECT_TRUE(wave.isExplosion);
  ASSERT_TRUE(barrel);
  EXPECT_FALSE(barrel->isExplosion);
  // The barrel may go off and vanish between two checks, so an empty reference counts as success
  // and is never followed.
  ASSERT_TRUE(RunUntil([&] { return !barrel || barrel->isExplosion; }, 1.0f));
  // This proves the delay from below, while the limit of one second in the wait bounds it from
  // above.
  EXPECT_GE(Now() - diedAt, 0.19f);
}

TEST_F(PropsTest, ABombGoesOffWhenItsCarrierDiesOrItIsHitAndStripsItsCarrier) {
  // Counts the skin parts still on the body, skipping empty references. Limbs are checked
  // separately, because the bomb takes the skin and leaves the limbs.
  const auto skins = [](Enemy& zombie) {
    int whole = 0;
    for (const auto& part : zombie.Ragdoll->EnemyParts())
      if (part && part->Type == BaseCore::PartType::Skin && part->IsAlive()) ++whole;
    return whole;
  };
  const auto bombOf = [](Enemy& zombie) {
    // A reference rather than a pointer, since the bomb disappears after it goes off and the tests
    // ask about it afterwards.
    return engine::Ref<Bomb>(zombie.GetComponentInChildren<Bomb>());
  };

  // Shot while its carrier lives: stripped of its skin, with all its limbs still on and 1 hit
  // point left.
  Enemy& shot = Zombie("zombie_bomber.json", glm::vec3(0.0f, 0.0f, 6.0f));
  engine::Ref<Bomb> bomb = bombOf(shot);
  ASSERT_TRUE(bomb);
  EXPECT_TRUE(bomb->gameObject().activeInHierarchy());
  ASSERT_GT(skins(shot), 0);
  // Skin, limbs and hit points are read right after this call, so the stripping cannot wait for a
  // frame. Only the bomb's own removal does.
  bomb->TakeDamage(5.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(skins(shot), 0);
  for (const auto& limb : shot.Ragdoll->Limbs())
    EXPECT_TRUE(limb->IsAlive()) << limb->gameObject().name();
  EXPECT_FLOAT_EQ(shot.Hp(), 1.0f);
  EXPECT_TRUE(shot.IsAlive());
  // The deeper slow motion replaces the first.
  EXPECT_TRUE(game_->SlowmotionTween.IsActive());
  app_.RunFrame();
  EXPECT_FALSE(bomb);

  // Its carrier killed.
  Enemy& killed = Zombie("zombie_bomber.json", glm::vec3(4.0f, 0.0f, 6.0f));
  bomb = bombOf(killed);
  app_.RunSeconds(0.3);
  killed.Kill();
  const float diedAt = Now();
  ASSERT_TRUE(RunUntil([&] { return !bomb || bomb->isExplosion; }, 1.0f));
  // The bomb looks at its carrier at intervals, so the reaction may come up to one interval late;
  // the extra 0.05 seconds is room for a few frames.
  EXPECT_LE(Now() - diedAt, Bomb::kCarrierCheckSeconds + 0.05);

  // Its carrier already dead when the bomb first shows up.
  Enemy& dead = Zombie("zombie_bomber.json", glm::vec3(8.0f, 0.0f, 6.0f));
  bomb = bombOf(dead);
  // While inactive the bomb does not notice the death, which lets the zombie die first. Activating
  // it must then set it off at once, without waiting for a frame or for the next check.
  bomb->gameObject().SetActive(false);
  dead.Kill();
  app_.RunFrame();
  EXPECT_FALSE(bomb->isExplosion);
  bomb->gameObject().SetActive(true);
  EXPECT_TRUE(bomb->isExplosion);
}

TEST_F(PropsTest, AKickedDoorBurstsTowardItsTargetThenItsPlanksStopAndVanish) {
  engine::GameObject& door = Prop("door.json", glm::vec3(0.0f));
  auto& destructible = *door.GetComponent<DestructibleDoor>();
  auto& plank = *door.transform().Find("Plank_1")->gameObject().GetComponent<engine::Rigidbody>();
  auto& collider = *plank.GetComponent<engine::Collider>();
  // The door breaks within this call: the planks are already free and flying forward before a
  // frame runs.
  destructible.TakeDamage();
  EXPECT_TRUE(destructible.IsBroken());
  EXPECT_TRUE(door.transform().Find("Burst")->gameObject().activeSelf());
  EXPECT_FALSE(plank.isKinematic());
  EXPECT_GT(plank.velocity().z, 5.0f);
  // The planks shrink while they can still collide. Between 1.4 and 1.6 seconds they stop and lose
  // their colliders, and by 2.7 seconds they have shrunk to nothing.
  app_.RunSeconds(1.4);
  EXPECT_TRUE(collider.enabled());
  EXPECT_LT(plank.transform().localScale().x, 1.0f);
  app_.RunSeconds(0.2);
  EXPECT_TRUE(plank.isKinematic());
  EXPECT_FALSE(collider.enabled());
  app_.RunSeconds(1.1);
  EXPECT_NEAR(plank.transform().localScale().y, 0.0f, 1e-4f);
}

TEST_F(PropsTest, AShotPostBringsItsRoofDownAndADestroyedRoofStopsShrinking) {
  engine::GameObject& shelter = Prop("shelter.json", glm::vec3(0.0f));
  engine::Transform& sheet = *shelter.transform().Find("Roof/Sheet_1");
  auto& body = *sheet.gameObject().GetComponent<engine::Rigidbody>();
  auto& collider = *sheet.gameObject().GetComponent<engine::Collider>();
  // Only the post is hit. The roof sheet comes loose through the link from the post to the roof,
  // within the same call.
  shelter.transform().Find("Post")->gameObject().GetComponent<DestroyObject>()->TakeDamage(
      5.0f, glm::vec3(1.0f, 0.0f, 0.0f));
  EXPECT_FALSE(body.isKinematic());
  app_.RunSeconds(0.7);  // a quarter of the 3 s collapse
  EXPECT_TRUE(collider.enabled());
  // This moves the time from 0.7 to 0.8 seconds, past the quarter mark at 0.75 where the colliders
  // are switched off.
  app_.RunSeconds(0.1);
  EXPECT_FALSE(collider.enabled());
  const float scale = sheet.localScale().x;
  EXPECT_LT(scale, 1.05f);
  // The roof is destroyed partway through its collapse. The second that follows has no checks of
  // its own; it passes if whatever was still shrinking the sheets ends with them.
  app_.scene().Destroy(
      shelter.transform().Find("Roof")->gameObject().GetComponent<RoofDestroy>()->gameObject());
  app_.RunSeconds(1.0);
  app_.RunFrame();
}

TEST_F(PropsTest, APropDestroyedWhilePiecesFlyLeavesThePiecesAndTheLevelClearsThem) {
  engine::GameObject& set = Prop("television.json", glm::vec3(0.0f));
  set.GetComponent<TVDestroy>()->TakeDamage(5.0f, glm::vec3(0.0f, 0.0f, 1.0f));
  app_.RunFrame();
  // Taken before the television is destroyed: its pieces already belong to the runtime transform,
  // so removing the set must leave this number as it is.
  const int pieces = runtime_->childCount();
  ASSERT_GT(pieces, 0);
  app_.scene().Destroy(set);
  app_.RunSeconds(0.5);
  EXPECT_EQ(runtime_->childCount(), pieces);
  level_->ClearRuntime();
  // The removal is complete only after a frame, so the count is read after it.
  app_.RunFrame();
  EXPECT_EQ(runtime_->childCount(), 0);
}

}  // namespace
}  // namespace Game
