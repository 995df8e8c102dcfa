/*
 * Pins the numbers behind placing a sound in stereo: gain against distance, pan against the
 * listener's right vector, and the split of a pan into left and right gains. Gain and pan are
 * checked alone and then once together through MixAt. The expected values are worked out by hand,
 * so a changed curve shows up here as a changed number.
 */
#include "engine/audio/spatial_audio.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(SpatialAudio, AttenuationIsFullUpToNearThenInverseDistanceAndHeldBeyondFar) {
  // Between near and far the gain is near / distance: 4 / 8 = 0.5 and 4 / 16 = 0.25. Past far it
  // stays at 4 / 40 = 0.1 and does not fade to silence.
  struct Case {
    float distance;
    float expected;
  };
  // Near 4 m, far 40 m.
  for (const Case& c : {Case{0.0f, 1.0f}, Case{2.0f, 1.0f}, Case{4.0f, 1.0f}, Case{8.0f, 0.5f},
                        Case{16.0f, 0.25f}, Case{40.0f, 0.1f}, Case{400.0f, 0.1f}})
    EXPECT_FLOAT_EQ(DistanceAttenuation(c.distance, 4.0f, 40.0f), c.expected) << c.distance;
  // Each doubling of the distance between near and far is 6 dB down.
  EXPECT_NEAR(20.0f * std::log10(DistanceAttenuation(20.0f, 5.0f, 40.0f) /
                                 DistanceAttenuation(10.0f, 5.0f, 40.0f)),
              -6.02f, 0.01f);
  // Far nearer than near counts as near: the gain never rises with the distance.
  EXPECT_FLOAT_EQ(DistanceAttenuation(10.0f, 4.0f, 2.0f), 1.0f);
}

TEST(SpatialAudio, PanIsTheSineOfTheAngleOffTheViewAndCentredAtTheListener) {
  AudioListener listener;
  listener.position = {1.0f, 2.0f, 3.0f};
  listener.right = {0.0f, 0.0f, -1.0f};  // facing +X
  const glm::vec3 at = listener.position;
  EXPECT_FLOAT_EQ(PanFrom(listener, at + glm::vec3(5, 0, 0)), 0.0f) << "straight ahead";
  EXPECT_FLOAT_EQ(PanFrom(listener, at + glm::vec3(-5, 0, 0)), 0.0f) << "straight behind";
  EXPECT_FLOAT_EQ(PanFrom(listener, at + glm::vec3(0, 0, -3)), 1.0f) << "right";
  EXPECT_FLOAT_EQ(PanFrom(listener, at + glm::vec3(0, 0, 3)), -1.0f) << "left";
  // The offset has length sqrt(2) and reaches 1 along right, so the pan is 1 / sqrt(2) =
  // sqrt(0.5).
  EXPECT_NEAR(PanFrom(listener, at + glm::vec3(1, 0, -1)), std::sqrt(0.5f), 1e-6f) << "45 deg";
  EXPECT_FLOAT_EQ(PanFrom(listener, at + glm::vec3(0, 4, 0)), 0.0f) << "overhead";
  EXPECT_FLOAT_EQ(PanFrom(listener, at), 0.0f) << "on the listener";

  // 12 m along right: the gain is 4 / 12 and the pan is hard right.
  const SpatialMix mix = MixAt(listener, at + glm::vec3(0, 0, -12), 4.0f, 40.0f);
  EXPECT_FLOAT_EQ(mix.attenuation, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(mix.pan, 1.0f);
}

TEST(SpatialAudio, TheEqualPowerLawKeepsTheCentreAtUnityAndThePowerConstant) {
  for (float pan : {-1.0f, -0.6f, -0.1f, 0.0f, 0.3f, 0.9f, 1.0f}) {
    const StereoGains gains = EqualPowerPan(pan);
    // The squares sum to 2, not 1, because the centre passes both channels at 1. A hard pan
    // therefore reaches sqrt(2) in its channel.
    EXPECT_NEAR(gains.left * gains.left + gains.right * gains.right, 2.0f, 1e-5f) << pan;
    // The slack allows for rounding at the hard ends, where one channel should be zero.
    EXPECT_GE(gains.left, -1e-6f);
    EXPECT_GE(gains.right, -1e-6f);
    if (pan < 0.0f) {
      EXPECT_GT(gains.left, gains.right) << pan;
    } else if (pan > 0.0f) {
      EXPECT_GT(gains.right, gains.left) << pan;
    }
  }
  // Compared exactly, as a centred sound must pass through unchanged.
  EXPECT_EQ(EqualPowerPan(0.0f).left, 1.0f);
  EXPECT_EQ(EqualPowerPan(0.0f).right, 1.0f);
  EXPECT_NEAR(EqualPowerPan(-1.0f).right, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(EqualPowerPan(-7.0f).left, EqualPowerPan(-1.0f).left) << "clamped";
}

}  // namespace
}  // namespace engine
