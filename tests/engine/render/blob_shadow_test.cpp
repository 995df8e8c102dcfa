#include "engine/render/blob_shadow.h"

#include <memory>

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"

namespace engine::testing {
namespace {

// A floor whose top is at y = 0 and a crate above it casting a shadow (radius 0.5, opacity
// 0.6, full up to 1 m above the floor, gone by 3 m), on the Default layer.
class BlobShadowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& floor = app.scene().CreateObject("Floor");
    floor.transform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<BoxCollider>().SetSize(glm::vec3(20.0f, 1.0f, 20.0f));
    GameObject& crate = app.scene().CreateObject("Crate");
    collider = &crate.AddComponent<BoxCollider>();
    collider->SetSize(glm::vec3(0.5f));
    shadow = &crate.AddComponent<BlobShadow>();
    shadow->SetRadius(0.5f);
    shadow->SetOpacity(0.6f);
    shadow->SetHeights(1.0f, 3.0f);
  }

  void PutAt(glm::vec3 position) {
    collider->transform().SetPosition(position);
    app.RunFrame();
  }

  // A block of ground on the Default layer, the centre of its top face at `topCentre`, turned
  // about z by `tilt`.
  void AddGround(glm::vec3 topCentre, glm::vec3 size, float tilt = 0.0f) {
    GameObject& block = app.scene().CreateObject("Block");
    const glm::quat turn = glm::angleAxis(tilt, glm::vec3(0.0f, 0.0f, 1.0f));
    block.transform().SetPositionAndRotation(
        topCentre - turn * glm::vec3(0.0f, size.y * 0.5f, 0.0f), turn);
    block.AddComponent<BoxCollider>().SetSize(size);
  }

  Application app{std::make_unique<FixedTimeSource>(1.0f / 60)};
  BoxCollider* collider = nullptr;
  BlobShadow* shadow = nullptr;
};

TEST_F(BlobShadowTest, LiesOnTheGroundUnderTheColliderAndFadesWithHeight) {
  struct Case {
    float height;  // of the crate's centre above the floor
    float strength;
  };
  for (const Case& at : {Case{0.25f, 0.6f}, Case{1.0f, 0.6f}, Case{2.0f, 0.3f}, Case{3.5f, 0.0f}}) {
    SCOPED_TRACE(at.height);
    PutAt(glm::vec3(2.0f, at.height, -1.0f));
    EXPECT_NEAR(shadow->strength(), at.strength, 1e-3f);
    EXPECT_EQ(shadow->visible(), at.strength > 0.0f);
    if (!shadow->visible()) continue;
    EXPECT_NEAR(shadow->groundPoint().x, 2.0f, 1e-3f);
    EXPECT_NEAR(shadow->groundPoint().y, 0.0f, 1e-3f);
    EXPECT_NEAR(shadow->groundPoint().z, -1.0f, 1e-3f);
    EXPECT_NEAR(shadow->groundNormal().y, 1.0f, 1e-3f);
  }
}

TEST_F(BlobShadowTest, CastsNothingWithoutAnEnabledColliderOrGroundOnItsLayers) {
  PutAt(glm::vec3(0.0f, 0.5f, 0.0f));
  ASSERT_TRUE(shadow->visible());
  collider->SetEnabled(false);
  app.RunFrame();
  EXPECT_FALSE(shadow->visible()) << "a part still on its body has its collider off";
  collider->SetEnabled(true);
  app.RunFrame();
  EXPECT_TRUE(shadow->visible());
  shadow->SetGroundLayers(1u << 14);
  PutAt(glm::vec3(0.1f, 0.5f, 0.0f));
  EXPECT_FALSE(shadow->visible()) << "the floor is not on the ground layers";
}

// A walk of a centimetre a frame, as a zombie's hips go: the disc keeps right under the crate on
// flat ground, on a slope and across a step up onto a platform, where it lies on the platform
// once the crate is well over it.
TEST_F(BlobShadowTest, FollowsAWalkingObjectOverFlatGroundSlopesAndSteps) {
  AddGround(glm::vec3(6.0f, 0.4f, 0.0f), glm::vec3(2.0f, 0.4f, 2.0f));
  const float slope = glm::radians(20.0f);
  AddGround(glm::vec3(-6.0f, 0.5f, 0.0f), glm::vec3(3.0f, 0.2f, 2.0f), slope);
  struct Walk {
    const char* over;
    glm::vec3 from;
    float groundAt0;  // the ground's height under x = from.x
    float rise;       // of the ground per metre along x
    glm::vec3 normal;
  };
  const Walk walks[] = {
      {"flat floor", {1.0f, 0.6f, 0.5f}, 0.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
      {"slope",
       {-6.4f, 0.6f, 0.0f},
       0.5f - 0.4f * std::tan(slope),
       std::tan(slope),
       {-std::sin(slope), std::cos(slope), 0.0f}},
  };
  for (const Walk& walk : walks) {
    SCOPED_TRACE(walk.over);
    for (int frame = 0; frame < 60; ++frame) {
      const glm::vec3 at = walk.from + glm::vec3(0.01f * frame, 0.0f, 0.0f);
      const float ground = walk.groundAt0 + walk.rise * (0.01f * frame);
      PutAt(at + glm::vec3(0.0f, ground, 0.0f));
      ASSERT_TRUE(shadow->visible()) << "frame " << frame;
      EXPECT_NEAR(shadow->groundPoint().x, at.x, 1e-3f) << "frame " << frame;
      EXPECT_NEAR(shadow->groundPoint().y, ground, 1e-3f) << "frame " << frame;
      EXPECT_NEAR(shadow->groundPoint().z, at.z, 1e-3f) << "frame " << frame;
      EXPECT_NEAR(glm::dot(shadow->groundNormal(), walk.normal), 1.0f, 1e-3f);
    }
  }
  // Onto the platform whose edge is at x = 5: a little behind at the edge, on it soon after.
  for (int frame = 0; frame <= 100; ++frame)
    PutAt(glm::vec3(4.5f + 0.01f * frame, 1.0f, 0.0f));
  EXPECT_NEAR(shadow->groundPoint().y, 0.4f, 1e-3f);
  EXPECT_NEAR(shadow->groundPoint().x, 5.5f, 1e-3f);
  EXPECT_NEAR(shadow->strength(), 0.6f, 1e-3f);
}

TEST_F(BlobShadowTest, FindsNewGroundUnderAStillObjectWhenTheGroundLayersChange) {
  AddGround(glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(1.0f, 0.3f, 1.0f));
  PutAt(glm::vec3(0.0f, 0.8f, 0.0f));
  EXPECT_NEAR(shadow->groundPoint().y, 0.3f, 1e-3f);
  shadow->SetGroundLayers(1u << 14);
  app.RunFrame();
  EXPECT_FALSE(shadow->visible());
}

}  // namespace
}  // namespace engine::testing
