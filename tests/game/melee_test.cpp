#include <string>

#include <gtest/gtest.h>

#include "core/Controllers.h"
#include "engine/core/scene.h"
#include "engine/data/asset_store.h"
#include "engine/physics/marionette.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/MeleeCombatController.h"
#include "game/zombie/Enemy.h"
#include "game/zombie/Limb.h"
#include "tests/game/enemy_test_support.h"

namespace Game {
namespace {

using BaseCore::Controllers;

// A melee level with the player camera at the origin looking down +Z, a 1080x1920 screen and
// the blade as the scene authors it: a kinematic body, one collider and the contact point.
class MeleeTest : public testing::ZombieSceneTest {
 protected:
  void SetUp() override {
    ZombieSceneTest::SetUp();
    engine::Scene& scene = app_.scene();
    scene.GetSystem<engine::Screen>().SetSize(1080, 1920);
    engine::GameObject& camera = scene.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    level_ = &scene.CreateObject("Level").AddComponent<Level>();
    level_->GameType = BaseCore::GameType::MeleeCombat;
    Controllers::Level = level_;
    // The flag is static and outlives a test, so it is cleared here and again in TearDown. Left
    // true, it would keep the blade from reacting to the first press.
    GameController::IsLevelComplete = false;
    // The path fields refer to the children by name, so renaming a child means changing its path
    // as well.
    BaseCore::testing::WriteText(folder_.path() / "blade.json", R"({"template": {"name": "Blade",
      "layer": "Ignore Raycast", "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "MeleeCombatController", "fields": {"_swordData": {"TurnBlade": true},
          "_pointContact": {"path": "PointContact"}, "_mesh": {"path": "Mesh"},
          "_colliders": [{"path": "Collider"}]}}],
      "children": [{"name": "Mesh"}, {"name": "PointContact"},
        {"name": "Collider", "components": [{"type": "BoxCollider", "fields": {"size": [0.1, 0.1, 1]}}]}]}})");
    // The store goes into the fixture's list instead of a local variable, so it lives on after
    // SetUp returns.
    engine::AssetStore& store =
        *stores_.emplace_back(std::make_unique<engine::AssetStore>(folder_.path()));
    engine::Result<engine::GameObject*> root = store.Template("blade.json");
    ASSERT_TRUE(root) << root.error();
    blade_ = app_.scene().Instantiate(*root.value(), nullptr).GetComponent<MeleeCombatController>();
    // One frame passes before any input, so the blade's first frame is never also the frame of a
    // press.
    app_.RunFrame();
  }
  void TearDown() override {
    GameController::IsLevelComplete = false;
    ZombieSceneTest::TearDown();
  }

  engine::Input& input() { return app_.scene().GetSystem<engine::Input>(); }
  void Press(glm::vec2 at) {
    pointer_ = at;
    input().FeedMouseButton(true, at);
    app_.RunFrame();
  }
  // Moves by `step` in each frame, not in total: {30, 0} over 3 frames takes x from 540 to 630. A
  // zero step still runs the frames, which lets the blade settle.
  void Drag(glm::vec2 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      pointer_ += step;
      input().FeedMouseMove(pointer_);
      app_.RunFrame();
    }
  }
  void Release() {
    input().FeedMouseButton(false, pointer_);
    app_.RunFrame();
  }

  Level* level_ = nullptr;
  MeleeCombatController* blade_ = nullptr;
  glm::vec2 pointer_{0.0f};
};

TEST_F(MeleeTest, APressPutsTheBladeUnderTheFingerAndItsPointsNeverLeaveTheirCircles) {
  EXPECT_TRUE(blade_->WaitForFirstInput());
  // A quarter of the screen right of the centre and a little below it: the grip lies under
  // the finger, the tip twice as far out, and nothing moves on the next frame.
  Press({810, 860});
  EXPECT_FALSE(blade_->WaitForFirstInput());
  EXPECT_NEAR(blade_->NearPoint().x, 270.0f, 1e-3f);
  EXPECT_NEAR(blade_->NearPoint().y, -100.0f, 1e-3f);
  EXPECT_NEAR(blade_->FarPoint().x, 540.0f, 1e-3f);
  Drag({0, 0}, 1);
  EXPECT_NEAR(blade_->NearPoint().x, 270.0f, 1e-3f);

  // Up and down the screen, then out to its right edge: both end on their circles.
  for (glm::vec2 step : {glm::vec2(0, -60), glm::vec2(0, 60), glm::vec2(44, 0)}) {
    for (int i = 0; i < 6; ++i) {
      Drag(step, 1);
      EXPECT_LE(glm::length(blade_->NearPoint()), 500.0f + 1e-2f);
      EXPECT_LE(glm::length(blade_->FarPoint()), 1000.0f + 1e-2f);
    }
  }
  Drag({0, 0}, 60);
  EXPECT_NEAR(glm::length(blade_->NearPoint()), 500.0f, 1.0f);
  EXPECT_NEAR(glm::length(blade_->FarPoint()), 1000.0f, 1.0f);
  // The blade sits nearer the camera than its tip and points at it.
  const glm::vec3 forward = blade_->transform().forward();
  EXPECT_GT(forward.z, 0.0f);

  // Only the first press moves it there by default; a later press leaves it where it is.
  Release();
  const glm::vec2 before = blade_->NearPoint();
  Press({540, 960});
  EXPECT_NEAR(glm::distance(blade_->NearPoint(), before), 0.0f, 1.0f);
  Release();
  blade_->Data().RepositionOnInputDown = true;
  Press({540, 960});
  EXPECT_NEAR(glm::length(blade_->NearPoint()), 0.0f, 1e-3f);
}

// A blow needs a finger speed, pixels per second, whatever the frame time: 450 pixels a second
// never cuts, 900 does.
TEST_F(MeleeTest, AFastSwipeIsMeasuredInPixelsPerSecond) {
  Press({540, 960});
  const float frame = app_.scene().clock().unscaledDeltaTime();
  ASSERT_GT(frame, 0.0f);
  Drag({450.0f * frame, 0.0f}, 3);
  EXPECT_NEAR(blade_->SwipeSpeed(), 450.0f, 1.0f);
  EXPECT_FALSE(blade_->IsFastSwipe());
  Drag({900.0f * frame, 0.0f}, 3);
  EXPECT_NEAR(blade_->SwipeSpeed(), 900.0f, 1.0f);
  EXPECT_TRUE(blade_->IsFastSwipe());
}

TEST_F(MeleeTest, PointerMovementOffTheScreenIsNoMovement) {
  Press({540, 960});
  Drag({30, 0}, 3);
  EXPECT_NEAR(blade_->LastMouseDelta().x, 30.0f, 1e-4f);
  // From x = 630 this is a jump of -670 pixels, which must read as zero because it ends left of
  // the screen. The two drags after it stay outside, at -70 and -100.
  pointer_ = {-40, 900};
  input().FeedMouseMove(pointer_);
  app_.RunFrame();
  EXPECT_EQ(blade_->LastMouseDelta(), glm::vec2(0.0f));
  Drag({-30, 0}, 2);
  EXPECT_EQ(blade_->LastMouseDelta(), glm::vec2(0.0f));
}

TEST_F(MeleeTest, TheBladeFollowsAtFullSpeedInSlowMotionAndPause) {
  Press({540, 960});
  // Thirty still frames let the blade settle, so the change measured below comes from the drag
  // alone.
  Drag({0, 0}, 30);
  const glm::vec2 before = blade_->NearPoint();
  // At time scale 0 scaled time stands still, so any movement has to come from unscaled time.
  app_.scene().clock().SetTimeScale(0.0f);
  Drag({-40, -40}, 10);
  // The drag covers 400 pixels to the left; asking for 150 leaves room for the blade to lag
  // behind.
  EXPECT_LT(blade_->NearPoint().x, before.x - 150.0f);
  app_.scene().clock().SetTimeScale(1.0f);
}

TEST_F(MeleeTest, AFastSwipeCutsALimbOncePerCoolDownAndASlowDragOnlySpendsIt) {
  Zombie::Enemy& zombie =
      CreateZombie(R"("Ragdoll": {"path": ""})", 10.0f, "",
                   R"({"type": "RagdollController", "fields": {"_owner": {"path": ""},
                       "limbs": [{"path": "Ragdoll/Hips"}, {"path": "Ragdoll/LeftLeg"}]}})");
  zombie.ActivateBehavior(*player_);
  ASSERT_TRUE(LimbOf(zombie, "Hips").IsAlive());
  Zombie::Limb& hips = LimbOf(zombie, "Hips");
  Zombie::Limb& leg = LimbOf(zombie, "LeftLeg");
  const float full = zombie.Hp();
  Press({540, 960});

  // Slow: 5 pixels a frame. The touch costs the cool-down and deals nothing.
  Drag({5, 0}, 2);
  blade_->BladeTouched(hips.gameObject(), hips.Position());
  EXPECT_EQ(zombie.Hp(), full);
  EXPECT_TRUE(blade_->IsMakeDamage());
  app_.RunSeconds(0.12f);
  EXPECT_FALSE(blade_->IsMakeDamage());
  // Together with the 0.12 s above this makes 0.22 s, past both the blade's 0.1 s and the limb's
  // 0.2 s, so the hip can be hit again.
  app_.RunSeconds(0.1f);

  // Fast: the hip takes the blow, a second touch within 0.2 s does not; another limb can be
  // hit once the first 0.1 s is over.
  Drag({40, 0}, 2);
  blade_->BladeTouched(hips.gameObject(), hips.Position());
  const float afterFirst = zombie.Hp();
  EXPECT_LT(afterFirst, full);
  app_.RunSeconds(0.12f);
  // The mouse stood still during the wait, so a fast frame is needed again before the next
  // touches. About 0.12 s have passed: the blade is free, the hip is not.
  Drag({40, 0}, 1);
  blade_->BladeTouched(hips.gameObject(), hips.Position());
  EXPECT_EQ(zombie.Hp(), afterFirst);
  // The first blow may have killed the zombie, and then there is no health left to lose. The
  // refused touch on the hip must not start a new cool-down, or this hit on the leg would fail.
  if (zombie.IsAlive()) {
    blade_->BladeTouched(leg.gameObject(), leg.Position());
    EXPECT_LT(zombie.Hp(), afterFirst);
  }

  // A level restart ends the cool-down at once.
  blade_->ResetState();
  EXPECT_FALSE(blade_->IsMakeDamage());
}

TEST_F(MeleeTest, TheBladeOnlyWorksInAnUnfinishedMeleeLevel) {
  GameController::IsLevelComplete = true;
  Press({540, 960});
  EXPECT_TRUE(blade_->WaitForFirstInput());
  GameController::IsLevelComplete = false;
  // Changing the field alone leaves the object active and only makes it ignore input. The event
  // below is what switches the object off.
  level_->GameType = BaseCore::GameType::Shooting;
  app_.RunFrame();
  EXPECT_TRUE(blade_->WaitForFirstInput());
  BaseCore::Events::GameTypeChanged(BaseCore::GameType::Shooting);
  EXPECT_FALSE(blade_->gameObject().activeSelf());
  // The blade has to hear this event while its object is inactive, so its subscription must
  // survive being switched off.
  BaseCore::Events::GameTypeChanged(BaseCore::GameType::MeleeCombat);
  EXPECT_TRUE(blade_->gameObject().activeSelf());
}

}  // namespace
}  // namespace Game
