/*
 * Exercises a camera shake by stepping whole application frames at a fixed time step and comparing
 * the camera's local pose with the one it was given. The fixture sets the rest pose before a test
 * starts a shake, so exact equality with that pose shows it was restored. Frame counts follow from
 * intensity divided by decay, rounded up, where one unit of decay is spent per sixtieth of a
 * second of game time.
 */
#include "engine/services/camera_shake.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/application.h"
#include "engine/math/rotation.h"

namespace engine::testing {
namespace {

struct CameraShakeTest : ::testing::Test {
  Application app{std::make_unique<FixedTimeSource>(1.0f / 60.0f), 3};
  GameObject& camera = app.scene().CreateObject("Camera");
  CameraShake& shake = camera.AddComponent<CameraShake>();
  const glm::vec3 rest{0.0f, 1.6f, -0.2f};
  const glm::quat restRotation = FromEulerDegrees({10, 20, 0});

  CameraShakeTest() {
    camera.transform().SetLocalPosition(rest);
    camera.transform().SetLocalRotation(restRotation);
  }
  // Frames the camera spent away from rest, up to `limit`.
  int FramesUntilAtRest(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      app.RunFrame();
      if (!shake.isShaking()) return frame;
      // The offset is held against the intensity read after the frame has run; 1e-4 absorbs float
      // rounding.
      EXPECT_LE(glm::length(camera.transform().localPosition() - rest), shake.intensity() + 1e-4f);
    }
    return -1;
  }
};

TEST_F(CameraShakeTest, ShakesWithinItsIntensityAndReturnsExactlyToRest) {
  shake.Shake(0.005f, 0.034f);
  app.RunFrame();
  EXPECT_TRUE(shake.isShaking());
  EXPECT_NE(camera.transform().localPosition(), rest);
  EXPECT_NE(camera.transform().localRotation(), restRotation);
  // 0.034 losing 0.005 per sixtieth of a second: six more frames of jitter, then rest.
  EXPECT_EQ(FramesUntilAtRest(100), 6);
  EXPECT_EQ(camera.transform().localPosition(), rest);
  EXPECT_EQ(camera.transform().localRotation(), restRotation);
}

TEST_F(CameraShakeTest, DecayIsMeasuredInTimeNotFrames) {
  // At 30 frames per second each frame costs 0.002, so 0.0295 lasts 14.75 frames, rounded up to
  // 15. At 60 it costs 0.001, giving 29.5 and so 30.
  Application slow(std::make_unique<FixedTimeSource>(1.0f / 30.0f), 3);
  auto& slowShake = slow.scene().CreateObject("Camera").AddComponent<CameraShake>();
  slowShake.Shake(0.001f, 0.0295f);
  int frames = 0;
  while (slowShake.isShaking() && frames < 1000) {
    slow.RunFrame();
    ++frames;
  }
  shake.Shake(0.001f, 0.0295f);
  const int fastFrames = FramesUntilAtRest(1000);
  // Half a second either way: 15 frames at 30 per second, 30 at 60.
  EXPECT_EQ(frames, 15);
  EXPECT_EQ(fastFrames, 30);
}

TEST_F(CameraShakeTest, ANewShakeReplacesTheRunningOneAndKeepsTheRestPose) {
  shake.Shake(0.001f, 0.05f);
  app.RunFrames(3);
  // Started while the camera is displaced: taking the current pose as rest would fail the last
  // check. 0.085 / 0.01 = 8.5, hence 9 frames.
  shake.Shake(0.01f, 0.085f);
  EXPECT_FLOAT_EQ(shake.intensity(), 0.085f);
  EXPECT_EQ(FramesUntilAtRest(100), 9);
  EXPECT_EQ(camera.transform().localPosition(), rest);
}

TEST_F(CameraShakeTest, DefaultShakeAndZeroDecayUseTheAuthoredDefault) {
  shake.Shake();
  EXPECT_FLOAT_EQ(shake.intensity(), shake.defaultIntensityStart());
  EXPECT_FLOAT_EQ(shake.decay(), shake.defaultDecayStart());
  shake.Shake(0.0f, 0.01f);
  EXPECT_FLOAT_EQ(shake.decay(), shake.defaultDecayStart());
  // A decay of zero taken literally would never end and give -1 here.
  EXPECT_GT(FramesUntilAtRest(1000), 0);
}

TEST_F(CameraShakeTest, SwitchingTheCameraOffPutsItBackAtRest) {
  shake.Shake(0.001f, 0.05f);
  app.RunFrames(2);
  // No frame runs after this, so the pose must be restored by the deactivation itself.
  camera.SetActive(false);
  EXPECT_FALSE(shake.isShaking());
  EXPECT_EQ(camera.transform().localPosition(), rest);
  EXPECT_EQ(camera.transform().localRotation(), restRotation);
}

TEST_F(CameraShakeTest, SlowMotionStretchesTheShake) {
  app.clock().SetTimeScale(0.5f);
  shake.Shake(0.005f, 0.034f);
  // Half speed halves the loss per frame to 0.0025, and 0.034 / 0.0025 = 13.6 ends in frame 14.
  EXPECT_EQ(FramesUntilAtRest(100), 14);
}

}  // namespace
}  // namespace engine::testing
