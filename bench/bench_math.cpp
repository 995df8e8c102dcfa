/*
 * Times the path and curve calculations that movement and animation repeat, each on data built
 * before the timed loop. The path benchmarks share one generated path, closed for moving along it
 * and open for reading normals and editing. The loops shift their position or the edited point
 * between iterations, so the cost is averaged over different inputs rather than taken at a single
 * spot.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/math/bezier_path.h"
#include "engine/math/curve.h"
#include "engine/math/random.h"

namespace {

// A level-sized winding path: 24 points with uneven handles, about 10 units apart.
engine::BezierPath LevelPath(bool loop) {
  // The fixed seed gives the same path in each run, so that timings can be compared.
  engine::Random random(11);
  std::vector<engine::BezierPoint> points;
  glm::vec3 position(0.0f);
  for (int i = 0; i < 24; ++i) {
    const glm::vec3 direction =
        glm::normalize(glm::vec3(random.Range(-0.6f, 0.6f), random.Range(-0.1f, 0.1f), 1.0f));
    // Both handles lie on one line through the point, so the path passes it without a corner,
    // while their lengths differ between 0.5 and 5.
    points.push_back(engine::BezierPoint{position, position - random.Range(0.5f, 5.0f) * direction,
                                         position + random.Range(0.5f, 5.0f) * direction});
    position += 10.0f * direction;
  }
  return engine::BezierPath(points, loop);
}

// One walker step of a running player at 60 frames per second.
void BM_MoveAlongSpline(benchmark::State& state) {
  const engine::BezierPath path = LevelPath(true);
  const int accuracy = static_cast<int>(state.range(0));
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(path.MoveAlongSpline(t, 8.0f / 60.0f, accuracy));
    // Wraps the position on the closed path, keeping what went beyond the end.
    if (t > 1.0f) t -= 1.0f;
  }
}
BENCHMARK(BM_MoveAlongSpline)->Arg(1)->Arg(3)->Arg(6);

// What the walker asks after each step to turn the body.
void BM_SegmentNormal(benchmark::State& state) {
  const engine::BezierPath path = LevelPath(false);
  float t = 0.0f;
  for (auto _ : state) {
    const engine::BezierPath::Segment segment = path.GetSegmentAt(t);
    benchmark::DoNotOptimize(segment.GetNormal());
    // About 73 steps cross the path. The remainder is kept when wrapping, so the next pass asks at
    // slightly different places.
    t += 0.0137f;
    if (t > 1.0f) t -= 1.0f;
  }
}
BENCHMARK(BM_SegmentNormal);

// Rebuilding the length table after an edit.
void BM_EditPoint(benchmark::State& state) {
  engine::BezierPath path = LevelPath(false);
  float lift = 0.0f;
  for (auto _ : state) {
    // The height climbs in steps of 0.1 until it passes 1, then drops to 0. It differs from the
    // one before in each iteration, so the edit is never a repeat of the same position.
    lift = lift > 1.0f ? 0.0f : lift + 0.1f;
    path.SetPosition(12, glm::vec3(0.0f, lift, 120.0f));
    benchmark::DoNotOptimize(path.Length());
  }
}
BENCHMARK(BM_EditPoint);

void BM_CurveEvaluate(benchmark::State& state) {
  engine::AnimationCurve curve;
  for (int i = 0; i < state.range(0); ++i) {
    curve.AddKey(0.1f * static_cast<float>(i), i % 2 == 0 ? 1.0f : 1.2f, 0.5f, -0.5f);
  }
  // Keys are 0.1 apart, so 3 keys end at 0.2 and 16 at 1.5. Restarting beyond the last key keeps
  // the evaluations between keys.
  const float end = curve.LastKeyTime();
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t += 0.0071f;
    if (t > end) t = 0.0f;
  }
}
BENCHMARK(BM_CurveEvaluate)->Arg(3)->Arg(16);

}  // namespace
