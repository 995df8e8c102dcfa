// Soak run: the autoplay bot plays level after level headless, as a long session on a phone
// would, and the resident memory is printed as the levels go by. Memory must stay flat after the
// first levels: anything kept per level (events, objects, routines) shows here as growth.
// A run that stops getting anywhere fails instead of running forever: a stand held longer than
// a player would ever need, or no level ending for a long time, is named and ends the soak.
//
//   bench_soak [levels]     (default 1000; about 60 s of game time per level)

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/LevelProgress.h"
#include "app/Session.h"
#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "game/Level.h"

namespace {

// Resident set size of this process, in KiB.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The bot wins a stand that can be won well within this; held longer, the stand has stalled.
constexpr double kStalledStandSeconds = 120.0;
// No level ends for this long: the run is stuck somewhere other than a stand.
constexpr double kStalledLevelSeconds = 600.0;

// Why the run has stopped getting anywhere, or nothing while it goes on.
std::string Stall(const app::LevelProgress& progress, double now, double lastLevelEnd) {
  if (const app::StandRecord* stand = progress.currentStand()) {
    const double held = now - stand->startedAt;
    if (held <= kStalledStandSeconds) return {};
    const Game::Level* level = BaseCore::Controllers::Level.Get();
    char text[256];
    std::snprintf(text, sizeof text, "stand %s of %s held for %.0f s with %d kills",
                  stand->name.c_str(), level ? level->NameLevel().c_str() : "(no level)", held,
                  stand->kills);
    return text;
  }
  if (now - lastLevelEnd <= kStalledLevelSeconds) return {};
  const Game::Level* level = BaseCore::Controllers::Level.Get();
  char text[256];
  std::snprintf(text, sizeof text, "no level ended for %.0f s (in %s, outside any stand)",
                now - lastLevelEnd, level ? level->NameLevel().c_str() : "(no level)");
  return text;
}

std::filesystem::path TemporaryDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "graverun-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  const long asked = argc > 1 ? std::strtol(argv[1], &end, 10) : 1000;
  if (argc > 2 || asked <= 0 || asked > 1000000 || (argc > 1 && *end != '\0')) {
    std::fprintf(stderr, "usage: bench_soak [levels > 0]\n");
    return 2;
  }
  const int levels = static_cast<int>(asked);
  const std::filesystem::path data = TemporaryDataFolder();
  if (data.empty()) {
    std::fprintf(stderr, "bench_soak: cannot create a data folder\n");
    return 1;
  }

  app::SessionSetup setup;
  setup.assetsFolder = GRAVERUN_ASSETS_DIR;
  setup.dataFolder = data;
  setup.seed = 1;
  setup.autoplay = true;
  setup.timeSource = std::make_unique<engine::FixedTimeSource>(1.0f / 60);
  engine::Result<std::unique_ptr<app::Session>> started = app::Session::Start(std::move(setup));
  if (!started) {
    std::fprintf(stderr, "bench_soak: the game does not start: %s\n", started.error().c_str());
    return 1;
  }
  app::Session& session = *started.value();
  engine::Application& application = session.app();
  const app::LevelProgress progress(application.clock(), nullptr);

  // Checkpoints of the level count at which memory is printed.
  std::vector<int> marks;
  for (int mark : {1, 5, 10, 25, 50, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000})
    if (mark < levels) marks.push_back(mark);
  for (int mark = 2000; mark < levels; mark += 1000)
    marks.push_back(mark);
  marks.push_back(levels);

  std::printf("%8s %12s %10s\n", "levels", "game_time_s", "rss_kib");
  const auto wallStart = std::chrono::steady_clock::now();
  long baseline = -1;
  int baselineLevels = 0;
  long last = -1;
  int ended = 0;
  double lastLevelEnd = 0.0;
  std::string stall;
  for (int mark : marks) {
    while (progress.won() + progress.lost() < mark && stall.empty()) {
      application.RunFrame();
      const double now = application.clock().time();
      if (progress.won() + progress.lost() != ended) {
        ended = progress.won() + progress.lost();
        lastLevelEnd = now;
      }
      stall = Stall(progress, now, lastLevelEnd);
    }
    if (!stall.empty()) break;
    last = ResidentKiB();
    std::printf("%8d %12.0f %10ld\n", mark, application.clock().time(), last);
    std::fflush(stdout);
    // The first levels fill pools, caches and the loaded templates; growth counts from here.
    if (baseline < 0 && mark >= std::min(50, levels)) {
      baseline = last;
      baselineLevels = mark;
    }
  }
  const int won = progress.won();
  const int lost = progress.lost();
  started.value().reset();
  std::error_code error;
  std::filesystem::remove_all(data, error);
  if (!stall.empty()) {
    std::fprintf(stderr, "bench_soak: stalled after %d levels: %s\n", ended, stall.c_str());
    return 1;
  }
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const int grownOver = levels - baselineLevels;
  std::printf(
      "rss growth from level %d to %d: %ld KiB (%.3f KiB per level); %d won, %d lost; "
      "%.0f s wall time\n",
      baselineLevels, levels, last - baseline,
      grownOver > 0 ? static_cast<double>(last - baseline) / grownOver : 0.0, won, lost,
      wallSeconds);
  return 0;
}
