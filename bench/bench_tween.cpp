/*
 * Measures what one frame of the tween system costs with a fixed load of endless tweens, either on
 * plain floats or on object positions. The two benchmarks share one routine, which starts the
 * tweens once and then, in the timed loop, advances the scene's clock and updates the tweens by
 * hand.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"

namespace {

constexpr int kTweens = 1000;

// One frame of the scene's tweens at 60 frames per second with 1,000 endless tweens running:
// the time per tween step is the reported time divided by 1,000 (see the "per tween" counter).
void StepFrames(benchmark::State& state, bool transforms) {
  engine::Scene scene;
  engine::Tweens& tweens = scene.GetSystem<engine::Tweens>();
  tweens.SetCapacity(kTweens, 0);
  std::vector<engine::GameObject*> objects;
  // Sized once and never grown, because the float tweens hold references to its elements.
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& object = scene.CreateObject("Tweened");
    objects.push_back(&object);
    // Durations run from 0.5 to 1.499 s, so the tweens do not all turn round together.
    const float duration = 0.5f + 0.001f * static_cast<float>(i);
    if (transforms) {
      tweens.Move(object.transform(), glm::vec3(1.0f, 2.0f, 3.0f), duration)
          .SetEase(engine::Ease::OutBack)
          .SetLoops(-1, engine::LoopType::Yoyo);
    } else {
      float& value = values[i];
      tweens
          .To(
              object, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, duration)
          .SetEase(engine::Ease::InOutQuad)
          .SetLoops(-1, engine::LoopType::Yoyo);
    }
  }
  for (auto _ : state) {
    scene.clock().BeginFrame(1.0f / 60.0f);
    tweens.OnFrameUpdate();
    benchmark::DoNotOptimize(values.data());
  }
  // Rate and invert together give elapsed time divided by iterations times 1,000.
  state.counters["per tween"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FloatTweens(benchmark::State& state) {
  StepFrames(state, false);
}
BENCHMARK(BM_FloatTweens);

void BM_MoveTweens(benchmark::State& state) {
  StepFrames(state, true);
}
BENCHMARK(BM_MoveTweens);

}  // namespace
