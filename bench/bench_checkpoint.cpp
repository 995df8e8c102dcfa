// The busiest checkpoint of the shipped levels (the most zombies at one stand), played headless
// by the autoplay bot: every frame of the fight on this one thread, input, physics, ragdolls,
// animation, game logic and UI, without rendering, at 60 frames a second of game time.
//
//   bench_checkpoint [max_fight_seconds] [--render]     (default 120)
//
// With --render every frame of the fight is also drawn by the window renderer offscreen at
// 540 x 960 (Mesa's software renderer on the build machine) and waited for; the draw calls of
// each frame are counted.
//
// The game starts at the level of that stand; the stands before it are cleared without timing
// (their groups fall dead once the player faces them). The timing runs from the moment the
// player stands at the busiest stand until its last zombie is dead, the player is dead, or the
// time runs out. The last line is the median frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/busiest_checkpoint.h"
#include "engine/core/clock.h"

#if GRAVERUN_HAS_WINDOW
#include "engine/window/gl_renderer.h"
#include "engine/window/window.h"
#endif

int main(int argc, char** argv) {
  double maxFightSeconds = 120.0;
  bool render = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--render")
      render = true;
    else
      maxFightSeconds = std::atof(argv[i]);
  }
  if (maxFightSeconds <= 0.0) {
    std::fprintf(stderr, "usage: bench_checkpoint [max_fight_seconds > 0] [--render]\n");
    return 2;
  }
#if GRAVERUN_HAS_WINDOW
  std::unique_ptr<engine::Window> offscreen;
  if (render) {
    engine::WindowOptions window;
    window.offscreen = true;
    window.width = 540;
    window.height = 960;
    window.renderer.assetsFolder = GRAVERUN_ASSETS_DIR;
    engine::Result<std::unique_ptr<engine::Window>> opened = engine::Window::Open(window);
    if (!opened) {
      std::fprintf(stderr, "bench_checkpoint: no offscreen renderer: %s\n", opened.error().c_str());
      return 1;
    }
    offscreen = std::move(opened).value();
  }
#else
  if (render) {
    std::fprintf(stderr, "bench_checkpoint: --render needs the window module\n");
    return 2;
  }
#endif
  std::unique_ptr<bench::CheckpointFight> fight = bench::CheckpointFight::Start("bench_checkpoint");
  if (!fight) return 1;
  engine::Application& application = fight->application();
  const bench::Stand& busiest = fight->stand();
  std::printf("busiest stand: %s of %s, %d zombies\n", busiest.name.c_str(), busiest.level.c_str(),
              busiest.zombies);
  if (!fight->WalkToTheStand()) return 1;

  std::vector<double> frames;
  std::vector<double> drawCalls;
  const double fightStart = application.clock().time();
  while (application.clock().time() - fightStart < maxFightSeconds) {
    const auto before = std::chrono::steady_clock::now();
    application.RunFrame();
#if GRAVERUN_HAS_WINDOW
    if (offscreen) {
      offscreen->renderer().Draw(application.scene());
      offscreen->renderer().Finish();
      drawCalls.push_back(offscreen->renderer().lastFrameDrawCalls());
    }
#endif
    frames.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count());
    if (!fight->FightGoesOn()) break;
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  std::printf("fight: %zu frames (%.1f s of game time), ended as %s\n", frames.size(),
              application.clock().time() - fightStart, fight->Ending());
  std::printf("95th percentile: %.2f ms per frame\n", bench::Percentile(sorted, 0.95));
  std::printf("maximum: %.2f ms per frame\n", sorted.back());
  if (!drawCalls.empty()) {
    std::sort(drawCalls.begin(), drawCalls.end());
    std::printf("draw calls: %.0f median, %.0f maximum per frame\n",
                bench::Percentile(drawCalls, 0.5), drawCalls.back());
  }
  std::printf("busiest checkpoint: %.2f ms per frame (median)\n", bench::Percentile(sorted, 0.5));
  return 0;
}
