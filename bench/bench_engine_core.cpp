// Costs of the engine core's per-frame work: updating components, resuming routines and looking
// components up by type.
#include <benchmark/benchmark.h>

#include "engine/core/application.h"
#include "engine/core/type_registry.h"
#include "engine/routine/routine.h"

namespace {

class Ticker : public engine::Component {
  ENGINE_TYPE(Ticker) {}
  float total = 0.0f;

  // Adds once per resumption and then waits for the next frame. With so little work in the body,
  // the measured time is mostly that of resuming.
  engine::Routine Loop() {
    for (;;) {
      total += 1.0f;
      co_await engine::NextFrame();
    }
  }

 protected:
  void Update() override { total += clock().deltaTime(); }
};
ENGINE_REGISTER(Ticker)

void UpdateComponents(benchmark::State& state) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    app.scene().CreateObject("T").AddComponent<Ticker>();
  // One frame runs before the timing, so that work done only on the components' first frame is
  // left out.
  app.RunFrame();
  for (auto _ : state)
    app.RunFrame();
  // Counting components rather than frames makes the reported rate one of component updates: 100
  // iterations over 10000 components count as 1000000 items.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(UpdateComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void ResumeRoutines(benchmark::State& state) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
  const int count = static_cast<int>(state.range(0));
  auto& ticker = app.scene().CreateObject("T").AddComponent<Ticker>();
  ticker.SetEnabled(false);  // measure routines only
  // The routines share one component, so the count of routines grows while the scene stays at one
  // object.
  for (int i = 0; i < count; ++i)
    ticker.StartRoutine(ticker.Loop());
  app.RunFrame();
  for (auto _ : state)
    app.RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ResumeRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Marker : public engine::Component {
  ENGINE_TYPE(Marker) {}
};
ENGINE_REGISTER(Marker)

// A per-frame lookup on an object crowded with other components: it must not walk them all.
void GetComponentAmongMany(benchmark::State& state) {
  engine::Application app(std::make_unique<engine::FixedTimeSource>(1.0f / 60));
  engine::GameObject& crowded = app.scene().CreateObject("Crowded");
  for (int64_t i = 0; i < state.range(0); ++i)
    crowded.AddComponent<Ticker>();
  // The marker goes on last, behind the tickers, where a search in the order of adding would take
  // longest. Similar times for 8 and 200000 tickers show that the lookup does not depend on their
  // number.
  crowded.AddComponent<Marker>();
  for (auto _ : state)
    benchmark::DoNotOptimize(crowded.GetComponent<Marker>());
}
BENCHMARK(GetComponentAmongMany)->Arg(8)->Arg(200000)->Unit(benchmark::kNanosecond);

}  // namespace
