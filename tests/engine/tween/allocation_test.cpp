/*
 * Runs a mixed load of tweens inside an allocation counter and expects it to count nothing.
 * Storage, objects and targets are all set up before the counted block, so that only starting,
 * running, ending and killing tweens is measured. A second count with an oversized capture proves
 * that the counter works, since a broken one would also report zero.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"
#include "support/allocation_counter.h"

// Tweens running within the reserved capacity never allocate.
namespace engine {
namespace {

using testsupport::CountAllocations;

TEST(TweenAllocation, RunningWithinCapacityDoesNotAllocate) {
  Scene scene;
  Tweens& tweens = scene.GetSystem<Tweens>();
  // A round starts four tweens on each of 50 objects, two more for the sequence, the sequence
  // itself and a delayed call: 204 in all, under 300. KillAll empties the set before the next
  // round.
  tweens.SetCapacity(300, 20);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 50; ++i)
    objects.push_back(&scene.CreateObject("Object"));
  // The getters and setters keep references into this vector, so it has its full size before the
  // first tween starts.
  std::vector<float> values(50, 0.0f);
  int completions = 0;

  const long counted = CountAllocations([&] {
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < 50; ++i) {
        Transform& transform = objects[i]->transform();
        float& value = values[i];
        tweens
            .To(
                *objects[i], [&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete([&completions] { ++completions; });
        tweens.Move(transform, glm::vec3(1, 2, 3), 0.4f).SetLoops(2, LoopType::Yoyo);
        tweens.RotateBy(transform, glm::vec3(0, 360, 0), 0.3f).SetRealTime();
        tweens.PunchScale(transform, glm::vec3(0.2f), 0.6f, 4);
      }
      SequenceHandle sequence = tweens.Sequence();
      sequence.Append(tweens.Scale(objects[0]->transform(), 2.0f, 0.2f))
          .AppendInterval(0.1f)
          .AppendCallback([&completions] { ++completions; })
          .Join(tweens.LocalMove(objects[1]->transform(), glm::vec3(0.0f), 0.2f));
      tweens.DelayedCall(
          0.2f, [&completions] { ++completions; }, true);
      // Twenty frames make about 0.33 s, so the 0.2 s call fires while the 0.5 s value tweens are
      // still running when they are killed.
      for (int frame = 0; frame < 20; ++frame) {
        scene.clock().BeginFrame(1.0f / 60.0f);
        tweens.OnFrameUpdate();
      }
      tweens.Kill(*objects[2]);
      tweens.KillAll();
    }
  });
  EXPECT_EQ(counted, 0);
  EXPECT_GT(completions, 0);
  EXPECT_EQ(tweens.activeCount(), 0);

  // The counter does see a capture too big to keep inline, which still works from the heap.
  struct Big {
    char bytes[64] = {};
  };
  bool called = false;
  const long big = CountAllocations(
      [&] { tweens.DelayedCall(0.0f, [big = Big{{7}}, &called] { called = big.bytes[0] == 7; }); });
  EXPECT_EQ(big, 1);
  scene.clock().BeginFrame(1.0f / 60.0f);
  tweens.OnFrameUpdate();
  EXPECT_TRUE(called);
}

}  // namespace
}  // namespace engine
