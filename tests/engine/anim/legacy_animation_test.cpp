/*
 * Plays animation clips by name on a small scene in which a door hangs under a closet. OpenDoors
 * builds a clip holding a rotation curve and an event, and the fixture's application advances time
 * in fixed frames. The tests then read the pose through DoorYaw and the event's frames through
 * DoorProbe. Component and probe both sit on the closet while the curve's path leads to its child.
 */
#include "engine/anim/legacy_animation.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "tests/engine/anim/test_support.h"

namespace engine::testing {
namespace {

// The clip event names its operation by string, so Creak has to be registered under that same
// name. Storing frame numbers shows when an event fired as well as how often.
class DoorProbe : public Component {
  ENGINE_TYPE(DoorProbe) { type.Operation("Creak", &DoorProbe::Creak); }
  void Creak() { creaks.push_back(clock().frameCount()); }
  std::vector<int64_t> creaks;
};
ENGINE_REGISTER(DoorProbe)

// Swings "Door" open by 90 degrees about Y in 0.5 s and creaks half way.
AnimationClip OpenDoors(bool loop = false) {
  AnimationClip clip;
  clip.name = "OpenDoors";
  clip.length = 0.5f;
  clip.loop = loop;
  ChildCurve door;
  door.path = "Door";
  door.rotation = {{0.0f, glm::quat(1, 0, 0, 0)},
                   {0.5f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
  clip.curves = {door};
  AnimationEvent creak;
  creak.time = 0.25f;
  creak.operation = "Creak";
  clip.events = {creak};
  return clip;
}

// Derives the angle from where the door's +Z axis points: a 90 degree turn about Y takes (0, 0, 1)
// to (1, 0, 0), and atan2(1, 0) gives 90.
float DoorYaw(const Transform& door) {
  const glm::vec3 facing = door.localRotation() * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(facing.x, facing.z));
}

class LegacyAnimationTest : public ::testing::Test {
 protected:
  // Must stay the first member, since the references below are bound to objects in its scene
  // during construction.
  Application app{std::make_unique<FixedTimeSource>(kFrame)};
  GameObject& closet = app.scene().CreateObject("Closet");
  Transform& door = app.scene().CreateObject("Door", &closet.transform()).transform();
};

TEST_F(LegacyAnimationTest, PlaysANamedClipToItsEndAndLeavesTheLastPose) {
  DoorProbe& probe = closet.AddComponent<DoorProbe>();
  LegacyAnimation& animation = closet.AddComponent<LegacyAnimation>();
  animation.AddClip(OpenDoors());
  app.RunFrames(2);
  EXPECT_FALSE(animation.isPlaying());  // no default clip: nothing plays by itself
  EXPECT_TRUE(animation.Play("OpenDoors"));
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_TRUE(animation.IsPlaying("OpenDoors"));
  EXPECT_FALSE(animation.IsPlaying("Close"));
  // Two frames reach 0.25 s, half the clip, where the creak is due. Two frames had already run
  // before Play, so it lands in frame 4.
  app.RunFrames(2);
  EXPECT_NEAR(DoorYaw(door), 45.0f, 1e-3f);
  EXPECT_EQ(probe.creaks, (std::vector<int64_t>{4}));
  app.RunFrames(2);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_EQ(animation.playingClipName(), "");
  EXPECT_NEAR(DoorYaw(door), 90.0f, 1e-3f);
  app.RunFrames(4);
  EXPECT_NEAR(DoorYaw(door), 90.0f, 1e-3f);
  EXPECT_EQ(probe.creaks.size(), 1u);
}

TEST_F(LegacyAnimationTest, ALoopingClipPlaysOnUntilStoppedWhichKeepsThePose) {
  DoorProbe& probe = closet.AddComponent<DoorProbe>();
  LegacyAnimation& animation = closet.AddComponent<LegacyAnimation>();
  animation.AddClip(OpenDoors(true));
  animation.Play("OpenDoors");
  app.RunFrames(9);  // 1.125 s: a quarter into the third pass
  EXPECT_TRUE(animation.isPlaying());
  // Creaks fall due at 0.25 s and 0.75 s, in frames 2 and 6; the next, at 1.25 s, would need frame
  // 10.
  EXPECT_EQ(probe.creaks, (std::vector<int64_t>{2, 6}));
  // A quarter of the swing tells a constant turning rate from a normalized linear blend of the two
  // keys, which would give about 21.6 degrees.
  EXPECT_NEAR(DoorYaw(door), 22.5f, 1e-3f);
  // Playing the clip that plays carries on rather than rewinding.
  animation.Play("OpenDoors");
  EXPECT_DOUBLE_EQ(animation.normalizedTime(), 2.25);
  animation.Stop();
  app.RunFrames(3);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_NEAR(DoorYaw(door), 22.5f, 1e-3f);
}

TEST_F(LegacyAnimationTest, TheDefaultClipPlaysWhenTheObjectBecomesActive) {
  // Deactivated before the component exists, so that the later SetActive(true) is what starts the
  // clip.
  closet.SetActive(false);
  LegacyAnimation& animation = closet.AddComponent<LegacyAnimation>();
  animation.AddClip(OpenDoors());
  animation.SetDefaultClip("OpenDoors");
  EXPECT_FALSE(animation.isPlaying());
  closet.SetActive(true);
  EXPECT_TRUE(animation.IsPlaying("OpenDoors"));
  animation.SetPlayAutomatically(false);
  animation.Stop();
  closet.SetActive(false);
  closet.SetActive(true);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_TRUE(animation.Play());
}

TEST_F(LegacyAnimationTest, AnUnknownClipIsRefusedWithOneWarning) {
  LegacyAnimation& animation = closet.AddComponent<LegacyAnimation>();
  WarningCapture log;
  EXPECT_FALSE(animation.Play("Explode"));
  EXPECT_FALSE(animation.Play("Explode"));
  EXPECT_EQ(log.Count("\"Explode\""), 1);
  EXPECT_FALSE(animation.isPlaying());
}

TEST_F(LegacyAnimationTest, AGameTimeClipWaitsOutAPause) {
  LegacyAnimation& animation = closet.AddComponent<LegacyAnimation>();
  animation.AddClip(OpenDoors());
  animation.Play("OpenDoors");
  app.clock().SetTimeScale(0.0f);
  // Unpaused, these ten frames would last 1.25 s and run past the clip's 0.5 s end.
  app.RunFrames(10);
  EXPECT_TRUE(animation.isPlaying());
  EXPECT_DOUBLE_EQ(animation.normalizedTime(), 0.0);
}

}  // namespace
}  // namespace engine::testing
