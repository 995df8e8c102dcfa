/*
 * Checks clip playback without an animator: which events a step passes, how a position in passes
 * becomes a time, how keys are sampled and what validation reports. Playback positions are counted
 * in passes of the clip, while events and keys carry seconds. A cursor is started at a position
 * and then advanced, and each advance fills a list with the events it passed.
 */
#include "engine/anim/animation_clip.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

AnimationClip ClipWithEvents(bool loop, std::vector<float> times) {
  AnimationClip clip;
  clip.name = "clip";
  clip.length = 2.0f;
  clip.loop = loop;
  // Times are kept in the order given, so a test can hand over an unsorted list.
  for (float time : times) {
    AnimationEvent event;
    event.time = time;
    event.operation = "at" + std::to_string(time);
    clip.events.push_back(event);
  }
  return clip;
}

struct PassCase {
  const char* label;
  bool loop;
  double start;
  std::vector<double> steps;  // in passes
  // Counts belong to a single step, not to a running total.
  std::vector<size_t> fired;  // event count after each step
};

TEST(ClipCursor, EventsFireOncePerPassOfTheirTime) {
  // Events at 0 s, 1 s and 2 s of a 2 s clip: fractions 0, 0.5 and 1 of a pass.
  const std::vector<PassCase> cases = {
      {"start instant fires with the first step", false, 0.0, {0.25}, {1}},
      {"a step that ends on an event fires it", false, 0.0, {0.25, 0.25}, {1, 1}},
      {"a clip that does not loop fires each once", false, 0.0, {0.5, 0.5, 3.0}, {2, 1, 0}},
      {"a loop fires the end and the next start together", true, 0.0, {0.75, 0.25}, {2, 2}},
      {"one step over many passes", true, 0.0, {3.0}, {10}},
      {"starting part way skips what lies before", true, 0.6, {0.5}, {2}},
      {"starting on an event fires it", true, 0.5, {0.25}, {1}},
      {"a zero step fires only the start instant", true, 0.0, {0.0, 0.0}, {1, 0}},
      {"a negative step counts as none", true, 0.25, {-1.0}, {0}},
  };
  // Tracing the step over 3 passes: the start event fires at 0, 1, 2 and 3, the middle one at 0.5,
  // 1.5 and 2.5, and the end one at 1, 2 and 3, which makes 10.
  for (const PassCase& test : cases) {
    const AnimationClip clip = ClipWithEvents(test.loop, {1.0f, 0.0f, 2.0f});
    ClipCursor cursor;
    cursor.Start(test.start);
    std::vector<const AnimationEvent*> passed;
    for (size_t i = 0; i < test.steps.size(); ++i) {
      // The list is reused on purpose: Advance has to replace what the previous step left in it.
      cursor.Advance(clip, test.steps[i], passed);
      EXPECT_EQ(passed.size(), test.fired[i]) << test.label << ", step " << i;
    }
  }
}

TEST(ClipCursor, EventsPassedInOneStepComeInPlaybackOrder) {
  const AnimationClip clip = ClipWithEvents(true, {1.5f, 0.5f});
  ClipCursor cursor;
  cursor.Start(0.0);
  std::vector<const AnimationEvent*> passed;
  // The events sit at 0.25 and 0.75 of a pass, so 1.5 passes meet 0.25, 0.75 and 1.25, whatever
  // their order in the clip.
  cursor.Advance(clip, 1.5, passed);
  std::vector<float> times;
  for (const AnimationEvent* event : passed)
    times.push_back(event->time);
  EXPECT_EQ(times, (std::vector<float>{0.5f, 1.5f, 0.5f}));
}

TEST(AnimationClip, TimeWrapsInALoopAndHoldsOtherwise) {
  AnimationClip clip;
  clip.length = 2.0f;
  EXPECT_FLOAT_EQ(ClipTimeAt(clip, 0.25), 0.5f);
  // 3.5 passes would be 7 s. Without a loop the time stops at the length; with one, the half pass
  // left over gives 1 s.
  EXPECT_FLOAT_EQ(ClipTimeAt(clip, 3.5), 2.0f);
  clip.loop = true;
  EXPECT_FLOAT_EQ(ClipTimeAt(clip, 3.5), 1.0f);
}

TEST(AnimationClip, KeysInterpolateLinearlyAndHoldOutside) {
  // Two keys at the same time make a jump: 1.25 s lies a quarter of the way to the first of them,
  // and later times take the second.
  const std::vector<VectorKey> keys = {{1.0f, {0, 0, 0}}, {2.0f, {4, 0, -2}}, {2.0f, {9, 9, 9}}};
  EXPECT_EQ(SampleVectorKeys(keys, 0.0f), glm::vec3(0, 0, 0));
  EXPECT_EQ(SampleVectorKeys(keys, 1.25f), glm::vec3(1, 0, -0.5f));
  EXPECT_EQ(SampleVectorKeys(keys, 5.0f), glm::vec3(9, 9, 9));
  EXPECT_EQ(SampleVectorKeys({}, 1.0f), glm::vec3(0.0f));

  // Rotation goes the short way even when the keys sit on opposite hemispheres.
  const glm::quat a = glm::angleAxis(glm::radians(170.0f), glm::vec3(0, 1, 0));
  // The keys are 20 degrees apart through the back. Blending them without choosing the short way
  // would face forward, at 0 degrees.
  const glm::quat b = glm::angleAxis(glm::radians(-170.0f), glm::vec3(0, 1, 0));
  const glm::quat middle = SampleRotationKeys({{0.0f, a}, {1.0f, b}}, 0.5f);
  const glm::vec3 facing = middle * glm::vec3(0, 0, 1);
  EXPECT_NEAR(std::fabs(glm::degrees(std::atan2(facing.x, facing.z))), 180.0f, 1e-3f);
}

TEST(AnimationClip, ValidationNamesTheBadFields) {
  AnimationClip clip = ClipWithEvents(false, {3.0f});
  clip.events[0].operation.clear();
  ChildCurve curve;
  curve.path = "Arm";
  // The second key lies before the first, which is reported at the later index.
  curve.scale = {{0.5f, glm::vec3(1.0f)}, {0.25f, glm::vec3(2.0f)}};
  clip.curves = {curve};
  EXPECT_EQ(ValidateClip(clip, "/clip"),
            (std::vector<std::string>{"/clip/events/0/operation: an event names an operation",
                                      "/clip/events/0/time: outside the clip (0 to 2.000000)",
                                      "/clip/curves/0/scale/1/time: keys must be in time order"}));
  clip.length = 0.0f;
  EXPECT_EQ(ValidateClip(clip, "")[0], "/length: a clip needs a length above zero seconds");
}

}  // namespace
}  // namespace engine
