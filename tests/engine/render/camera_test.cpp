/*
 * Checks the camera's conversions between world, viewport and screen space, its view and
 * projection matrices, and the choice of main camera and draw order. The tests set the scene's
 * screen size and the camera's transform or lens, then read results straight away. No frame is run
 * in between, so each getter has to reflect the latest settings by itself. Most conversions are
 * checked against their inverse or against the transform's own axes instead of stored numbers.
 */
#include "engine/render/camera.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/platform/screen.h"

namespace engine::testing {
namespace {

// The three checks are non-fatal, so one call can report every component that is off. A failure is
// located inside this helper, which makes the label the only clue to the caller's case.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

// Each test gets its own Application, so screen size, tags and enabled cameras never carry over.
// The screen is a system of the same scene as the cameras, which is how a resize reaches them.
class CameraTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(const char* name = "Camera") {
    return app.scene().CreateObject(name).AddComponent<Camera>();
  }
  Screen& screen() { return app.scene().GetSystem<Screen>(); }

  Application app{std::make_unique<FixedTimeSource>(1.0f / 60)};
};

// One camera and screen set-up. In the angles, x pitches (positive looks down), y turns and z
// rolls.
struct View {
  glm::vec3 position;
  glm::vec3 eulerDegrees;
  int width;
  int height;
  float fieldOfView;
};

const std::vector<View> kViews = {
    {{0, 0, 0}, {0, 0, 0}, 540, 960, 60.0f},        // portrait phone
    {{3, 1.7f, -8}, {10, 35, 0}, 960, 540, 60.0f},  // landscape, pitched and turned
    {{-2, 5, 4}, {-20, 200, 15}, 800, 800, 75.0f},  // square, rolled, looking back
    {{0, 1, 0}, {89, 0, 0}, 1080, 2340, 40.0f},     // straight down at a tall screen
};

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorldAndLieOnTheirRays) {
  Camera& camera = MakeCamera();
  for (const View& view : kViews) {
    screen().SetSize(view.width, view.height);
    camera.SetFieldOfView(view.fieldOfView);
    camera.transform().SetPosition(view.position);
    camera.transform().SetRotation(FromEulerDegrees(view.eulerDegrees));
    const float w = static_cast<float>(view.width);
    const float h = static_cast<float>(view.height);
    // Two opposite corners, the centre and two lopsided points: a swapped or mirrored axis would
    // still pass at the centre alone.
    for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(w / 2, h / 2), glm::vec2(w, h),
                                  glm::vec2(w * 0.1f, h * 0.8f), glm::vec2(w * 0.9f, h * 0.3f)}) {
      // Even the smallest depth has to lie beyond the near plane, because the ray starts there and
      // the point is later required to be ahead of its origin.
      for (const float depth : {0.5f, 3.0f, 40.0f}) {
        const std::string label = "view at " + std::to_string(view.position.x) + ", pixel " +
                                  std::to_string(pixel.x) + "," + std::to_string(pixel.y) +
                                  ", depth " + std::to_string(depth);
        const glm::vec3 world = camera.ScreenToWorldPoint(glm::vec3(pixel, depth));
        // The tolerance grows with depth: 0.001 at depth 0.5, 0.08 at depth 40.
        ExpectNear(camera.WorldToScreenPoint(world), glm::vec3(pixel, depth), 2e-3f * depth, label);
        // The depth is measured along the view axis, not along the ray.
        EXPECT_NEAR(glm::dot(world - view.position, camera.transform().forward()), depth,
                    1e-4f * depth)
            << label;
        const Ray ray = camera.ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << label;
        const glm::vec3 toWorld = world - ray.origin;
        // Removing the part of the offset that runs along the ray leaves its perpendicular
        // distance from the ray, which should be about zero.
        const glm::vec3 offRay = toWorld - ray.direction * glm::dot(toWorld, ray.direction);
        EXPECT_LT(glm::length(offRay), 1e-4f * depth) << label;
        // The distance check treats the ray as an endless line, so a reversed direction would pass
        // it; the sign rules that out.
        EXPECT_GT(glm::dot(toWorld, ray.direction), 0.0f) << label;
        // The ray starts on the near plane.
        EXPECT_NEAR(glm::dot(ray.origin - view.position, camera.transform().forward()),
                    camera.nearClipPlane(), 1e-5f)
            << label;
      }
    }
  }
}

TEST_F(CameraTest, TheScreenCentreLooksAlongForwardAndRightAndUpAppearSo) {
  Camera& camera = MakeCamera();
  for (const View& view : kViews) {
    screen().SetSize(view.width, view.height);
    Transform& at = camera.transform();
    at.SetPosition(view.position);
    at.SetRotation(FromEulerDegrees(view.eulerDegrees));
    const glm::vec2 centre(view.width / 2.0f, view.height / 2.0f);
    ExpectNear(camera.ScreenPointToRay(centre).direction, at.forward(), 1e-5f, "centre ray");
    ExpectNear(camera.WorldToScreenPoint(at.position() + at.forward() * 5.0f),
               glm::vec3(centre, 5.0f), 1e-3f, "point ahead");
    const glm::vec3 ahead = at.position() + at.forward() * 5.0f;
    // One unit sideways from a point on the view axis should move the pixel along x alone, and one
    // unit up along y alone. This holds for the rolled view too, since the offsets use the
    // camera's own axes.
    const glm::vec3 right = camera.WorldToScreenPoint(ahead + at.right());
    const glm::vec3 up = camera.WorldToScreenPoint(ahead + at.up());
    EXPECT_GT(right.x, centre.x + 1.0f);
    EXPECT_NEAR(right.y, centre.y, 1e-3f);
    EXPECT_GT(up.y, centre.y + 1.0f);
    EXPECT_NEAR(up.x, centre.x, 1e-3f);
    // A point behind the camera keeps a negative depth, which lets callers tell it from one in
    // front.
    EXPECT_LT(camera.WorldToScreenPoint(at.position() - at.forward() * 2.0f).z, 0.0f);
  }
  // Unturned, world +X is on the right of the screen and +Y at the top.
  camera.transform().SetPosition(glm::vec3(0.0f));
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  camera.transform().SetRotation(glm::quat(1, 0, 0, 0));
  screen().SetSize(540, 960);
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 5}).x, 270.0f);
  EXPECT_GT(camera.WorldToScreenPoint({0, 1, 5}).y, 480.0f);
}

TEST_F(CameraTest, TheMatricesFollowOpenGlConventions) {
  Camera& camera = MakeCamera();
  screen().SetSize(960, 540);
  camera.SetNearClipPlane(0.5f);
  camera.SetFarClipPlane(200.0f);
  Transform& at = camera.transform();
  at.SetPosition({2, 3, 4});
  at.SetRotation(FromEulerDegrees({15, 120, 5}));
  // Kept until the end of the test, where it is compared with the matrix taken after scaling.
  const glm::mat4 view = camera.worldToCameraMatrix();
  // World-space forward is +Z for an unturned camera, while view space looks down -Z, so the view
  // matrix has to flip that axis.
  ExpectNear(glm::vec3(view * glm::vec4(at.position() + at.forward(), 1)), {0, 0, -1}, 1e-5f,
             "forward is -Z");
  ExpectNear(glm::vec3(view * glm::vec4(at.position() + at.right(), 1)), {1, 0, 0}, 1e-5f,
             "right is +X");
  ExpectNear(glm::vec3(view * glm::vec4(at.position() + at.up(), 1)), {0, 1, 0}, 1e-5f, "up is +Y");
  const glm::mat4 roundTrip = camera.cameraToWorldMatrix() * view;
  for (int c = 0; c < 4; ++c)
    ExpectNear(glm::vec3(roundTrip[c]), glm::vec3(glm::mat4(1.0f)[c]), 1e-5f, "inverse");

  // Clip space: depth -1 at the near plane and +1 at the far plane; x and y agree with the
  // viewport conversion.
  const glm::mat4 viewProjection = camera.projectionMatrix() * view;
  // Dividing by w turns clip coordinates into the -1 to 1 range that the checks below use.
  const auto ndc = [&](glm::vec3 world) {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
  };
  EXPECT_NEAR(ndc(at.position() + at.forward() * 0.5f).z, -1.0f, 1e-4f);
  EXPECT_NEAR(ndc(at.position() + at.forward() * 200.0f).z, 1.0f, 1e-4f);
  const glm::vec3 world = camera.ViewportToWorldPoint({0.8f, 0.25f, 12.0f});
  const glm::vec3 projected = ndc(world);
  // Viewport coordinates run from 0 to 1, so 0.8 becomes 0.6 here and 0.25 becomes -0.5.
  EXPECT_NEAR(projected.x, 0.8f * 2 - 1, 1e-4f);
  EXPECT_NEAR(projected.y, 0.25f * 2 - 1, 1e-4f);
  ExpectNear(camera.WorldToViewportPoint(world), {0.8f, 0.25f, 12.0f}, 1e-4f, "viewport");
  const Ray ray = camera.ViewportPointToRay({0.8f, 0.25f});
  // The ray starts on the near plane, yet its direction equals that from the camera's position,
  // because both lie on one line through the point.
  ExpectNear(ray.direction, glm::normalize(world - at.position()), 1e-5f, "viewport ray");

  // The object's scale does not reach the view.
  at.SetLocalScale({3, 3, 3});
  // Inverting the full transform, scale included, would shrink view space to a third and fail
  // here.
  const glm::mat4 scaled = camera.worldToCameraMatrix();
  for (int c = 0; c < 4; ++c)
    ExpectNear(glm::vec3(scaled[c]), glm::vec3(view[c]), 1e-5f, "scale ignored");
}

TEST_F(CameraTest, TheAspectFollowsTheScreenUnlessSet) {
  Camera& camera = MakeCamera();
  screen().SetSize(540, 960);
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
  EXPECT_EQ(camera.pixelWidth(), 540);
  // Only the screen changes; the camera is not told, and its aspect still follows.
  screen().SetSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);
  camera.SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
  // With a square aspect on a wide screen, a point at 45 degrees up and right of a 90 degree
  // view sits in the top-right corner.
  camera.SetFieldOfView(90.0f);
  // The camera is at the origin, unturned. At depth 1 a 90 degree view reaches tan(45°) = 1 from
  // the axis, and the aspect of 1 gives the same reach sideways.
  const glm::vec3 corner = camera.WorldToViewportPoint({1, 1, 1});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9.0f);
  // An oversized angle is clamped to 179 instead of being rejected; at 180 degrees the
  // projection's tangent would have no finite value.
  camera.SetFieldOfView(500.0f);
  EXPECT_EQ(camera.fieldOfView(), 179.0f);
}

TEST_F(CameraTest, ACameraDrawingIntoPartOfTheScreenMapsThatPartToItsView) {
  Camera& camera = MakeCamera();
  screen().SetSize(540, 960);
  // A window over the middle band of a portrait screen: 432 x 240 pixels from (54, 288).
  camera.SetRect({0.1f, 0.3f, 0.8f, 0.25f});
  EXPECT_EQ(camera.pixelWidth(), 432);
  EXPECT_EQ(camera.pixelHeight(), 240);
  EXPECT_FLOAT_EQ(camera.aspect(), 432.0f / 240.0f);
  // The camera's forward lands in the window's centre, and that pixel looks along forward.
  const glm::vec3 ahead = camera.WorldToScreenPoint({0, 0, 5});
  // Screen pixels count from the whole screen's corner, so the window's offset is added to half
  // its size: 54 + 216 = 270 and 288 + 120 = 408.
  EXPECT_NEAR(ahead.x, 54 + 216, 1e-3f);
  EXPECT_NEAR(ahead.y, 288 + 120, 1e-3f);
  const Ray ray = camera.ScreenPointToRay(glm::vec2(270, 408));
  ExpectNear(ray.direction, {0, 0, 1}, 1e-5f, "window centre");
  // Its corners are the view's corners: round trips hold through the whole window.
  for (glm::vec2 pixel : {glm::vec2(54, 288), glm::vec2(486, 528), glm::vec2(100, 500)}) {
    const glm::vec3 world = camera.ScreenToWorldPoint({pixel, 4.0f});
    ExpectNear(camera.WorldToScreenPoint(world), {pixel, 4.0f}, 1e-3f, "round trip");
  }
  // Viewport coordinates are relative to the window: pixel 486 is its right edge (54 + 432) and
  // gives 1, not 486 / 540 = 0.9.
  EXPECT_NEAR(camera.WorldToViewportPoint(camera.ScreenToWorldPoint({486, 528, 3})).x, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(app.scene()), nullptr);
  Camera& showcase = MakeCamera("Showcase");
  // An enabled camera without the tag is not used as a fallback.
  EXPECT_EQ(Camera::Main(app.scene()), nullptr);
  Camera& player = MakeCamera("PlayerCamera");
  player.gameObject().SetTag("MainCamera");
  Camera& garage = MakeCamera("GarageCamera");
  garage.gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(app.scene()), &player);
  // The camera itself stays enabled; its inactive object is enough to pass it over.
  player.gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(app.scene()), &garage);
  garage.SetEnabled(false);
  EXPECT_EQ(Camera::Main(app.scene()), nullptr);
  garage.SetEnabled(true);
  // The order of these two calls matters: garage is enabled again before player's object becomes
  // active, so garage now comes first although player was created earlier.
  player.gameObject().SetActive(true);
  EXPECT_EQ(Camera::Main(app.scene()), &garage);  // enabled first now
  showcase.SetDepth(5.0f);
  garage.SetDepth(-1.0f);
  // Lower depth draws first, and the tag plays no part. Player's depth was never set, so its
  // default has to fall between -1 and 5.
  EXPECT_EQ(app.scene().GetSystem<Cameras>().InDrawOrder(),
            (std::vector<Camera*>{&garage, &player, &showcase}));
}

}  // namespace
}  // namespace engine::testing
