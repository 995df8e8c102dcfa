#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/Const.h"
#include "core/Enums.h"
#include "engine/anim/animator.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect.h"
#include "game/weapon/ObjectWeapon.h"
#include "tests/game/hands_test_support.h"

namespace Game {
namespace {

using BaseCore::ParamType;

struct ViewSize {
  int width;
  int height;
};

// The shipped weapons raised to the aim under the player's camera (a 60 degree view, as the
// level's), with every upgrade level of their parts. None of their meshes may reach the aim
// circle or the band of the screen below it, where the zombie being aimed at walks.
class HandsAimViewTest : public testing::HandsSceneTest {
 protected:
  // The pixels of the screen an object's mesh can cover, as a box (origin bottom-left).
  static engine::Rect Covered(const engine::Camera& camera, const engine::Renderer& piece) {
    // Every primitive fits its unit box, but the cylinder is 2 high.
    const float halfHeight = piece.primitive() == engine::PrimitiveMesh::Cylinder ? 1.0f : 0.5f;
    const glm::mat4 world = piece.transform().localToWorldMatrix();
    glm::vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? halfHeight : -halfHeight,
                            corner & 4 ? 0.5f : -0.5f);
      const glm::vec2 screen(camera.WorldToScreenPoint(glm::vec3(world * glm::vec4(local, 1))));
      low = glm::min(low, screen);
      high = glm::max(high, screen);
    }
    return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
  }

  void ExpectAimClear(const std::string& model, const ViewSize& size) {
    app_.scene().GetSystem<engine::Screen>().SetSize(size.width, size.height);
    engine::GameObject& cameraObject = app_.scene().CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 1.6f, 0});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetNearClipPlane(0.05f);
    engine::GameObject& hands = app_.scene().Instantiate(
        Template(shipped_, "weapons/models/" + model + ".json"), &cameraObject.transform());
    auto* weapon = hands.GetComponent<Weapon::ObjectWeapon>();
    ASSERT_NE(weapon, nullptr);
    weapon->AnimatorHands->SetBool(BaseCore::Const::ANIM_NAME_AIMING, true);
    app_.RunSeconds(1.0);
    ASSERT_TRUE(weapon->AnimatorHands->IsInState("Aim"));

    // The aim circle is 110 units of the 1080 x 1920 reference canvas, matched half on width
    // and half on height; the band runs from its top down to the bottom of the screen.
    const float canvasScale = std::sqrt(size.width / 1080.0f * size.height / 1920.0f);
    const float radius = 55.0f * canvasScale;
    const engine::Rect band{size.width * 0.5f - radius, 0.0f, 2.0f * radius,
                            size.height * 0.5f + radius};
    for (int level = 0; level < 4; ++level) {
      for (ParamType param : {ParamType::DAMAGE, ParamType::RELOAD, ParamType::ACCURACY})
        weapon->UpdateModel(param, level);
      app_.RunFrame();
      // The flash (and the tracers) leave from the tip of the barrel shown, outside the band.
      const engine::GameObject& barrel = *weapon->Muzzle()[static_cast<size_t>(level)];
      const engine::Transform* tip = barrel.transform().Find("Tip");
      ASSERT_NE(tip, nullptr) << model << " level " << level;
      const glm::vec3 muzzle = weapon->ExplosionFireFX->transform().position();
      EXPECT_LT(glm::distance(muzzle, tip->position()), 1e-4f) << model << " level " << level;
      const glm::vec3 flash = camera.WorldToScreenPoint(muzzle);
      EXPECT_GT(flash.x, band.x + band.width) << model << " level " << level;
      for (engine::MeshRenderer* piece : hands.GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Rect seen = Covered(camera, *piece);
        const bool overlaps = seen.x < band.x + band.width && band.x < seen.x + seen.width &&
                              seen.y < band.y + band.height && band.y < seen.y + seen.height;
        EXPECT_FALSE(overlaps) << model << " level " << level << ": " << piece->gameObject().name()
                               << " reaches the aim band at " << size.width << "x" << size.height
                               << " (" << seen.x << ", " << seen.y << ")";
      }
    }
    app_.scene().Destroy(cameraObject);
    app_.RunFrame();
  }
};

TEST_F(HandsAimViewTest, EveryRaisedWeaponAndUpgradeLeavesTheAimAndTheBandBelowItClear) {
  for (const char* model : {"shotgun", "pistol", "assault_rifle"})
    for (const ViewSize& size : {ViewSize{540, 960}, ViewSize{390, 844}, ViewSize{412, 915}})
      ExpectAimClear(model, size);
}

}  // namespace
}  // namespace Game
