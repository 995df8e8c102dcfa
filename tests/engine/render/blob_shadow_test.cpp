#include "engine/render/blob_shadow.h"

#include <memory>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine::testing
