/*
 * Checks that merging static and rigidly attached parts saves draw calls without changing the
 * picture. The fixture builds a small lit yard, and the test renders it part by part, merges it,
 * renders it again and compares the two frames pixel by pixel. The first frame and its draw count
 * must be taken before the merge, as they are the reference for everything after it.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batch.h"
#include "window_test_support.h"

namespace engine::testing {
namespace {

class StaticBatchRenderTest : public OffscreenWindowTest {
 protected:
  // A lit yard seen from above and in front, under a turned level root: a floor, a leaning wall,
  // a mirrored grave, a turned post, in two materials, and a closet of two boards.
  void BuildYard() {
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag(Camera::kMainCameraTag);
    camera.transform().SetPositionAndRotation({0, 4, -8}, FromEulerDegrees({25, 0, 0}));
    Camera& view = camera.AddComponent<Camera>();
    view.SetClearFlags(CameraClearFlags::SolidColor);
    view.SetBackgroundColor(Color(0.1f, 0.15f, 0.25f));
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetRotation(FromEulerDegrees({50, -30, 0}));
    sun.AddComponent<Light>();

    ground.SetColor(Color(0.45f, 0.6f, 0.35f));
    stone.SetColor(Color(0.6f, 0.6f, 0.65f));
    // The offset and turned root makes a merge that loses the level's own transform show up as a
    // shifted picture.
    level.transform().SetPositionAndRotation({0.5f, 0, 1}, FromEulerDegrees({0, 15, 0}));
    Add("Floor", level.transform(), {0, -0.5f, 2}, {12, 1, 10}, {0, 0, 0}, ground);
    Add("Leaning wall", level.transform(), {-2.5f, 1, 3}, {0.3f, 2, 4}, {8, 30, -6}, stone);
    // The negative x scale mirrors the capsule and reverses the winding of its triangles, which
    // the merged mesh has to make up for.
    Add("Mirrored grave", level.transform(), {1.5f, 0.6f, 1}, {-0.8f, 1.2f, 0.3f}, {0, -20, 5},
        stone, PrimitiveMesh::Capsule);
    Add("Post", level.transform(), {3, 1, 4}, {0.3f, 1, 0.3f}, {0, 45, 0}, ground,
        PrimitiveMesh::Cylinder);
    closet.transform().SetLocalPosition({-0.5f, 0, 0});
    // The closet hangs below the level but has a body of its own, so its boards are left out of
    // the level's merge and joined separately.
    closet.AddComponent<Rigidbody>().SetIsKinematic(true);
    Add("Board", closet.transform(), {-0.4f, 1, 0}, {0.05f, 2, 0.6f}, {0, 0, 0}, stone);
    Add("Door", closet.transform(), {0.1f, 1, -0.3f}, {0.8f, 2, 0.05f}, {0, -20, 0}, stone);
  }

  void Add(const std::string& name, Transform& parent, glm::vec3 position, glm::vec3 scale,
           glm::vec3 degrees, Material& material, PrimitiveMesh primitive = PrimitiveMesh::Box) {
    GameObject& object = scene.CreateObject(name, &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(FromEulerDegrees(degrees));
    object.transform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetPrimitive(primitive);
    // Parts point at one of two shared materials and do not own copies, so they can be grouped by
    // material.
    renderer.SetSharedMaterial(&material);
  }

  Material ground;
  Material stone;
  // Members are initialised in the order they are declared, so level must stay above closet, which
  // is created as its child.
  GameObject& level = scene.CreateObject("Level");
  GameObject& closet = scene.CreateObject("Closet", &level.transform());
};

TEST_F(StaticBatchRenderTest, AMergedYardLooksAsItDidPartByPart) {
  BuildYard();
  const FramePixels before = Frame();
  const int callsBefore = window_->renderer().lastFrameDrawCalls();
  ASSERT_EQ(BatchStaticGeometry(level).renderersMerged, 4);
  ASSERT_NE(BatchRigidParts(closet), nullptr);
  const FramePixels after = Frame();
  // Six parts become three draws: one for each of the level's two materials and one for the
  // closet, whose boards are both stone.
  EXPECT_EQ(window_->renderer().lastFrameDrawCalls(), callsBefore - 6 + 3);

  int differing = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      const Color a = before.At(x, y), b = after.At(x, y);
      // The differences of the three channels are added up, so small deviations in several of them
      // can count together.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.05f) ++differing;
    }
  // A rounding apart along an edge at most; a part turned inside out or unlit would be
  // thousands of pixels.
  const int allowed = before.width * before.height / 1000;
  EXPECT_LE(differing, allowed);
  if (differing > allowed) {
    Keep(before, "parts");
    Keep(after, "merged");
  }
}

}  // namespace
}  // namespace engine::testing
