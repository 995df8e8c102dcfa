/*
 * Feeds made-up mouse events to the engine's input, runs a frame, and checks the yaw and pitch
 * counters and the rotation of the rig's root that come out. The fixture presses the button in
 * SetUp and does not release it, so the Drags of a test are moves of one press, each lasting one
 * frame. Whether a drag counts depends on the game, level and player that the shared Controllers
 * point at, and the tests change those fields directly. A parameterised fixture repeats the timing
 * checks at several frame lengths.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "core/Controllers.h"
#include "core/Events.h"
#include "core/TouchPanel.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/services/camera_shake.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/CameraController.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/Player.h"
#include "tests/core/game_test_support.h"

namespace Game {
namespace {

using BaseCore::Controllers;
using BaseCore::Events;

// A player standing at a checkpoint of a shooting level during play, with the camera rig
// authored as the scene holds it: controller, root, camera with its shake; and the game
// screen's touch panel over the whole view, through which the finger's drags reach the camera.
class CameraControllerTest : public BaseCore::testing::GameStateTest {
 public:
  void SetUp() override {
    GameStateTest::SetUp();
    engine::Scene& scene = app_.scene();
    game_ = &scene.CreateObject("Game").AddComponent<GameController>();
    game_->State = BaseCore::StateScreen::GamePlay;
    level_ = &scene.CreateObject("Level").AddComponent<Level>();
    player_ = &scene.CreateObject("Player").AddComponent<Player>();
    // Idle lets a drag turn the view; a walking or dead player, or blocked rotations, would stop
    // it, as the ignored-drags test shows.
    player_->IsBlockRotations = false;
    player_->State = BaseCore::StatePlayerType::Idle;
    Controllers::Game = game_;
    Controllers::Level = level_;
    Controllers::Player = player_;

    // The controller's references are given as paths from the rig's own object. The camera and its
    // shake sit on one object, so both fields carry the same path.
    BaseCore::testing::WriteText(assetsRoot_ / "rig.json", R"({"template": {"name": "Rig",
      "components": [{"type": "CameraController", "fields": {
        "_camera": {"path": "Root/Camera"}, "_root": {"path": "Root"},
        "_cameraShake": {"path": "Root/Camera"}}}],
      "children": [{"name": "Root", "children": [{"name": "Camera",
        "components": [{"type": "Camera"}, {"type": "CameraShake"}]}]}]}})");
    engine::Result<engine::GameObject*> authored = assets_.Template("rig.json");
    // A fatal failure here leaves SetUp and skips the test body, so value() is not asked of a
    // failed load and no test runs with null pointers.
    ASSERT_TRUE(authored) << authored.error();
    engine::GameObject& rig = scene.Instantiate(*authored.value(), nullptr);
    camera_ = rig.GetComponent<CameraController>();
    root_ = rig.transform().Find("Root");

    engine::Canvas& canvas = scene.CreateObject("Canvas").AddComponent<engine::Canvas>();
    engine::RectTransform& panel = engine::CreateUIObject(scene, "TouchPanel", &canvas.transform());
    // Anchors in opposite corners with a zero size delta keep the panel exactly as large as its
    // parent, so the press at pointer_ lands on it.
    panel.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    panel.SetSizeDelta(glm::vec2(0.0f));
    panel.gameObject().AddComponent<engine::Image>();
    panel.gameObject().AddComponent<BaseCore::TouchPanel>();
    // One frame runs before the press and one after it, so the first Drag of a test is the
    // movement of a finger already down.
    app_.RunFrame();
    input_.FeedMouseButton(true, pointer_);
    app_.RunFrame();
  }

  // One frame of finger movement.
  void Drag(glm::vec2 delta) {
    // The input takes absolute positions, so the steps are summed here; the pointer may run far
    // past the edge of the view.
    pointer_ += delta;
    input_.FeedMouseMove(pointer_);
    app_.RunFrame();
  }

  glm::vec3 RootEuler() const { return engine::ToEulerDegrees(root_->localRotation()); }

  // Bound while the fixture is being constructed, before SetUp; app_ belongs to a base class and
  // so already exists.
  engine::Input& input_ = app_.scene().GetSystem<engine::Input>();
  glm::vec2 pointer_{270.0f, 480.0f};
  // The scene owns these components; the pointers are null until SetUp has made them.
  GameController* game_ = nullptr;
  Level* level_ = nullptr;
  Player* player_ = nullptr;
  CameraController* camera_ = nullptr;
  engine::Transform* root_ = nullptr;
};

TEST_F(CameraControllerTest, ADragTurnsTheRootByTheFingersTravel) {
  Drag({60.0f, 0.0f});
  // 60 px of travel is 6 axis units, each turning as 140 degrees a second do in a 60th.
  EXPECT_NEAR(camera_->YawDegrees(), 6.0f * 140.0f / 60.0f, 1e-3f);
  EXPECT_NEAR(camera_->PitchDegrees(), 0.0f, 1e-6f);
  Drag({0.0f, 30.0f});
  // 30 px are 3 units at -70 degrees a second for a 60th: -3.5 degrees. The yaw of 14 from the
  // first drag stays.
  EXPECT_NEAR(camera_->PitchDegrees(), 3.0f * -70.0f / 60.0f, 1e-3f);
  const glm::quat expected =
      engine::FromEulerDegrees(glm::vec3(camera_->PitchDegrees(), camera_->YawDegrees(), 0.0f));
  // The dot product of two unit quaternions is the cosine of half the angle between them, so 1
  // means the same rotation.
  EXPECT_NEAR(glm::dot(root_->localRotation(), expected), 1.0f, 1e-5f);
}

TEST_F(CameraControllerTest, TheSmallestCorrectionTurnsTheView) {
  // 2 px give 0.2 units, about 0.47 degrees, and the pixel back leaves 0.23. A dead zone or
  // rounding to whole units would swallow both.
  Drag({2.0f, 0.0f});
  EXPECT_NEAR(camera_->YawDegrees(), 0.2f * 140.0f / 60.0f, 1e-4f);
  Drag({-1.0f, 0.0f});
  EXPECT_NEAR(camera_->YawDegrees(), 0.1f * 140.0f / 60.0f, 1e-4f);
}

// A phone's browser draws several pixels per CSS pixel; the finger's travel is the same.
TEST_F(CameraControllerTest, TravelIsCountedInLogicalPixels) {
  app_.scene().GetSystem<engine::Screen>().SetPixelsPerPoint(3.0f);
  // 180 px at 3 px per point are 60 logical ones, hence 6 units and 14 degrees; undivided they
  // would give 42.
  Drag({180.0f, 0.0f});
  EXPECT_NEAR(camera_->YawDegrees(), 6.0f * 140.0f / 60.0f, 1e-3f);
}

// The same drag, at the frame rates of a slow phone, a capped one, a desktop and a fast monitor.
class CameraFrameRateTest : public CameraControllerTest, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    // Must come before the base SetUp, which already runs two frames.
    frameTime_->seconds = 1.0f / static_cast<float>(GetParam());
    CameraControllerTest::SetUp();
  }
  // Rounds to the nearest frame, so a float error cannot drop one: half a second is 10 frames at
  // 20 fps and 72 at 144.
  int FramesIn(float seconds) const { return static_cast<int>(std::lround(seconds * GetParam())); }
};

TEST_P(CameraFrameRateTest, TheSameDragTurnsTheViewAsFarAtEveryFrameRate) {
  // 150 px right and 60 px up in half a second, in even steps of one frame each.
  const glm::vec2 travel(150.0f, 60.0f);
  const int frames = FramesIn(0.5f);
  for (int i = 0; i < frames; ++i)
    Drag(travel / static_cast<float>(frames));
  // 35 degrees of yaw and -7 of pitch, the 60 being fixed and not the tested rate. Both lie inside
  // the limits of 65 and 35, so clamping cannot hide a difference.
  const float yaw = 15.0f * 140.0f / 60.0f;
  const float pitch = 6.0f * -70.0f / 60.0f;
  EXPECT_NEAR(camera_->YawDegrees(), yaw, std::abs(yaw) * 0.01f);
  EXPECT_NEAR(camera_->PitchDegrees(), pitch, std::abs(pitch) * 0.01f);
}

TEST_P(CameraFrameRateTest, ASwingBackTakesAsLongAtEveryFrameRate) {
  for (int i = 0; i < 10; ++i)
    Drag({15.0f, 0.0f});
  // The ten drags turn about one axis only, so the angle of the whole rotation is the yaw, 35
  // degrees.
  const float start = glm::degrees(glm::angle(root_->localRotation()));
  // The player's own turn speed: about 7% of the angle is left after half a second.
  camera_->LookStraightForward(5.0f);
  app_.RunFrames(FramesIn(0.5f));
  // The decay formula below holds only while the swing is still running.
  ASSERT_TRUE(camera_->IsLookAtForward());
  // Each 60th of a second takes 5/60 of the remaining angle: 35 degrees shrink to about 2.6 in 30
  // steps. A frame at 20 fps has to do the work of three such steps.
  const float left = std::pow(1.0f - 5.0f / 60.0f, 30.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(root_->localRotation())), start * left, start * left * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, CameraFrameRateTest, ::testing::Values(20, 30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "fps";
                         });

TEST_F(CameraControllerTest, YawAndPitchStayWithinTheirLimitsHoweverLongTheDrag) {
  // One step of 200 px is worth 46.7 degrees of yaw and 23.3 of pitch, so both limits are reached
  // on the second. The way back is twice as long, so it reaches the opposite limits from any
  // overshoot.
  for (int i = 0; i < 60; ++i)
    Drag({200.0f, -200.0f});
  EXPECT_FLOAT_EQ(camera_->YawDegrees(), 65.0f);
  EXPECT_FLOAT_EQ(camera_->PitchDegrees(), 35.0f);
  for (int i = 0; i < 120; ++i)
    Drag({-200.0f, 200.0f});
  EXPECT_FLOAT_EQ(camera_->YawDegrees(), -65.0f);
  EXPECT_FLOAT_EQ(camera_->PitchDegrees(), -35.0f);
}

TEST_F(CameraControllerTest, DragsAreIgnoredOutsideAimingAtACheckpoint) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers. They reach the
    // fields through a reference to the base fixture, which compiles because its members are
    // public.
    void (*apply)(CameraControllerTest&);
  };
  const Case cases[] = {
      {"melee level",
       [](CameraControllerTest& t) { t.level_->GameType = BaseCore::GameType::MeleeCombat; }},
      {"main screen",
       [](CameraControllerTest& t) { t.game_->State = BaseCore::StateScreen::Main; }},
      {"garage", [](CameraControllerTest& t) { t.game_->State = BaseCore::StateScreen::Garage; }},
      {"walking",
       [](CameraControllerTest& t) { t.player_->State = BaseCore::StatePlayerType::Walk; }},
      {"dead", [](CameraControllerTest& t) { t.player_->State = BaseCore::StatePlayerType::Dead; }},
      {"rotations blocked", [](CameraControllerTest& t) { t.player_->IsBlockRotations = true; }},
      {"no level", [](CameraControllerTest&) { Controllers::Level = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores all the conditions, so that each case breaks exactly one and none inherits the
    // change of the case before.
    level_->GameType = BaseCore::GameType::Shooting;
    game_->State = BaseCore::StateScreen::GamePlay;
    player_->State = BaseCore::StatePlayerType::Aiming;
    player_->IsBlockRotations = false;
    Controllers::Level = level_;
    c.apply(*this);
    // If accepted, this would turn the view by 23.3 degrees of yaw and -11.7 of pitch.
    Drag({100.0f, 100.0f});
    EXPECT_EQ(camera_->YawDegrees(), 0.0f);
    EXPECT_EQ(camera_->PitchDegrees(), 0.0f);
  }
}

TEST_F(CameraControllerTest, ASwingForwardIgnoresDragsAndKeepsTheCounters) {
  Drag({-100.0f, 50.0f});
  const float yaw = camera_->YawDegrees();
  const float pitch = camera_->PitchDegrees();
  camera_->LookStraightForward(20.0f);
  Drag({100.0f, 0.0f});
  EXPECT_EQ(camera_->YawDegrees(), yaw);
  app_.RunSeconds(3.0f);
  ASSERT_FALSE(camera_->IsLookAtForward());
  // The root has come back to straight ahead while the counters still hold about -23.3 and -5.8
  // degrees; the two differ until the next drag.
  EXPECT_LE(glm::length(RootEuler()), CameraController::kLookForwardTolerance);
  EXPECT_EQ(camera_->YawDegrees(), yaw);
  EXPECT_EQ(camera_->PitchDegrees(), pitch);

  // The first drag after the swing jumps back to the held angles plus its own movement.
  Drag({10.0f, 0.0f});
  EXPECT_NEAR(camera_->YawDegrees(), yaw + 1.0f * 140.0f / 60.0f, 1e-3f);
}

TEST_F(CameraControllerTest, WalkingOnStartsTheNextCheckpointFromStraightAhead) {
  Drag({100.0f, 100.0f});
  // No frame runs between the event and the checks: the counters are cleared during the call
  // itself.
  Events::PlayerStartedMoving();
  EXPECT_EQ(camera_->YawDegrees(), 0.0f);
  EXPECT_EQ(camera_->PitchDegrees(), 0.0f);
}

TEST_F(CameraControllerTest, ShakesAndSwitchesTheCamera) {
  engine::CameraShake& shake = *camera_->Camera()->gameObject().GetComponent<engine::CameraShake>();
  // The decay comes first and the intensity second.
  camera_->Shake(0.005f, 0.035f);
  EXPECT_TRUE(shake.isShaking());
  EXPECT_FLOAT_EQ(shake.intensity(), 0.035f);
  EXPECT_FLOAT_EQ(shake.decay(), 0.005f);
  camera_->Shake();
  EXPECT_FLOAT_EQ(shake.intensity(), shake.defaultIntensityStart());

  // Switching acts on the active flag of the camera's object, so Camera() still gives the camera
  // while it is off.
  camera_->TurnOff();
  EXPECT_FALSE(camera_->Camera()->gameObject().activeSelf());
  camera_->TurnOn();
  EXPECT_TRUE(camera_->Camera()->gameObject().activeSelf());
}

}  // namespace
}  // namespace Game
