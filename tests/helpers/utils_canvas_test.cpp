/*
 * Checks conversions between world points, canvas elements and screen pixels, and the overlap of
 * rectangles. The fixture sizes the screen, then builds the canvas. The camera is left to the
 * tests that project world points, so one test can go without it. Messages logged during a test
 * gather in errors, which is either expected to stay empty or compared with the expected text.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "helpers/Utils.h"

namespace EngineHelpers {
namespace {

// A portrait screen, a canvas at its reference resolution and a main camera at the origin
// looking along +Z, so a point straight ahead lands in the middle of the screen.
struct UtilsCanvasTest : ::testing::Test {
  void SetUp() override {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view message) { errors.emplace_back(message); });
    // Done before the canvas exists. A test that changes the size later calls Refresh on the
    // canvas before measuring.
    scene.GetSystem<engine::Screen>().SetSize(1080, 1920);
    canvas = &scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
  }
  // The sink holds a pointer to this fixture, so it has to be removed before the fixture is
  // destroyed.
  void TearDown() override { engine::ResetLogSink(); }

  void AddMainCamera() {
    engine::GameObject& camera = scene.CreateObject("Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
  }
  engine::RectTransform& Element(glm::vec2 anchoredPosition, glm::vec2 size) {
    engine::RectTransform& rect = engine::CreateUIObject(scene, "Element", &canvas->transform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(anchoredPosition);
    return rect;
  }

  engine::Application app{std::make_unique<engine::FixedTimeSource>(1.0f / 60)};
  // Refers into app, so it has to be declared after it.
  engine::Scene& scene = app.scene();
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> errors;
};

TEST_F(UtilsCanvasTest, WorldPointLandsWhereTheCameraSeesIt) {
  AddMainCamera();
  const glm::vec2 centre = Utils::WorldToCanvasSpace({0, 0, 10}, *canvas);
  EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 960.0f, 1e-2f);

  // Through any element of the canvas the answer is the same canvas-space position.
  engine::RectTransform& offset = Element({200, -300}, {50, 50});
  // The offset and the scale of 2 would both show in the result if it were left in the element's
  // own space.
  offset.transform().SetLocalScale({2, 2, 1});
  const glm::vec3 ahead(1.0f, 2.0f, 10.0f);
  const glm::vec2 viaCanvas = Utils::WorldToCanvasSpace(ahead, *canvas);
  const glm::vec2 viaElement = Utils::WorldToCanvasSpace(ahead, offset);
  EXPECT_NEAR(viaElement.x, viaCanvas.x, 1e-2f);
  EXPECT_NEAR(viaElement.y, viaCanvas.y, 1e-2f);
  // A point to the right of and above the camera axis gives larger x and y, so canvas space grows
  // upwards.
  EXPECT_GT(viaCanvas.x, 540.0f);
  EXPECT_GT(viaCanvas.y, 960.0f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(UtilsCanvasTest, FailedConversionIsLoggedAndGivesTheRectangleOrigin) {
  AddMainCamera();
  engine::RectTransform& flat = Element({100, 100}, {50, 50});
  // A scale of zero on x flattens the element, so its transform has no inverse to carry a point
  // into its space.
  flat.transform().SetLocalScale({0, 1, 1});
  const glm::vec2 result = Utils::WorldToCanvasSpace({1.5f, 0, 10}, flat);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "failed to convert worldPosition to canvas space. worldPosition: (1.50, "
                        "0.00, 10.00)"}));
  // The fallback is the element's own position, not the projected point.
  const glm::vec3 origin = flat.transform().position();
  EXPECT_NEAR(result.x, origin.x, 1e-3f);
  EXPECT_NEAR(result.y, origin.y, 1e-3f);
}

TEST_F(UtilsCanvasTest, MissingMainCameraIsLogged) {
  Utils::WorldToCanvasSpace({0, 0, 10}, *canvas);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no main camera"), std::string::npos) << errors[0];
}

TEST_F(UtilsCanvasTest, ScreenRectangleHasItsOriginAtTheTop) {
  engine::RectTransform& rect = Element({0, 0}, {200, 100});
  // The element is centred at (540, 960), so its left edge is 540 - 100 = 440 and its top is 960 -
  // 50 = 910.
  EXPECT_EQ(Utils::GetRect(rect), (engine::Rect{440, 910, 200, 100}));

  rect.SetPivot({0, 1});  // top-left pivot at the screen centre
  EXPECT_EQ(Utils::GetRect(rect), (engine::Rect{540, 960, 200, 100}));

  // A half-size screen scales the canvas by one half: the rectangle is measured in pixels.
  scene.GetSystem<engine::Screen>().SetSize(540, 960);
  canvas->Refresh();
  EXPECT_EQ(Utils::GetRect(rect), (engine::Rect{270, 480, 100, 50}));
}

TEST_F(UtilsCanvasTest, ScreenPositionInsideTheRectangleEdgesIncluded) {
  engine::RectTransform& rect = Element({0, 0}, {200, 100});
  EXPECT_TRUE(Utils::IsScreenPositionInRectangleBounds({540, 960}, rect));
  // Exactly on a corner, 100 and 50 away from the centre. The next point is one pixel too far.
  EXPECT_TRUE(Utils::IsScreenPositionInRectangleBounds({640, 1010}, rect));
  EXPECT_FALSE(Utils::IsScreenPositionInRectangleBounds({641, 960}, rect));
}

TEST(UtilsRectTest, ContainsMeansOverlappingOrTouching) {
  const engine::Rect one{0, 0, 10, 10};
  EXPECT_TRUE(Utils::Contains(one, {5, 5, 10, 10}));
  EXPECT_TRUE(Utils::Contains(one, {10, 0, 5, 5}));  // sharing an edge
  EXPECT_TRUE(Utils::Contains(one, {2, 2, 1, 1}));   // inside
  // The order of the arguments does not matter: the outer rectangle may come second.
  EXPECT_TRUE(Utils::Contains({2, 2, 1, 1}, one));
  // Starts half a unit past the right edge at 10. The next one ends at y = -1, short of the edge
  // at 0.
  EXPECT_FALSE(Utils::Contains(one, {10.5f, 0, 5, 5}));
  EXPECT_FALSE(Utils::Contains(one, {0, -6, 5, 5}));
}

}  // namespace
}  // namespace EngineHelpers
