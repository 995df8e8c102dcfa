// The game's start and its level changes, as a player meets them: from nothing to the first
// frame of the menu (the authored files read, the scene built, one frame run), then every level
// of the catalogue entered in turn, timing each frame of the change behind the curtain.
//
//   bench_startup [starts]     (default 7)
//
// Each start is a fresh session with a fresh data folder, as a first launch. The level switches
// run in the last session: the next level is chosen and rebuilt as "restart" does, once per
// catalogue entry, and the slowest frame of all the switches is printed.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "core/App.h"
#include "core/Controllers.h"
#include "engine/core/clock.h"
#include "game/GameController.h"
#include "game/LevelsData.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::filesystem::path TemporaryDataFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "graverun-startup-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

engine::Result<std::unique_ptr<app::Session>> StartSession(const std::filesystem::path& data) {
  app::SessionSetup setup;
  setup.assetsFolder = GRAVERUN_ASSETS_DIR;
  setup.dataFolder = data;
  setup.seed = 1;
  setup.timeSource = std::make_unique<engine::FixedTimeSource>(1.0f / 60);
  return app::Session::Start(std::move(setup));
}

// Runs frames until `done`, or for at most `seconds` of game time; the slowest frame, or a
// negative value when `done` never came.
template <class Done>
double SlowestFrameUntil(engine::Application& application, Done done, double seconds) {
  const double end = application.clock().time() + seconds;
  double slowest = 0.0;
  while (application.clock().time() < end) {
    const Clock::time_point start = Clock::now();
    application.RunFrame();
    slowest = std::max(slowest, MillisecondsSince(start));
    if (done()) return slowest;
  }
  return -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 7;
  if (starts < 1) {
    std::fprintf(stderr, "usage: bench_startup [starts >= 1]\n");
    return 2;
  }
  std::vector<std::filesystem::path> folders;
  std::vector<double> startTimes;
  std::unique_ptr<app::Session> session;
  for (int run = 0; run < starts; ++run) {
    session.reset();
    const std::filesystem::path data = TemporaryDataFolder();
    if (data.empty()) {
      std::fprintf(stderr, "bench_startup: cannot create a data folder\n");
      return 1;
    }
    folders.push_back(data);
    const Clock::time_point start = Clock::now();
    engine::Result<std::unique_ptr<app::Session>> started = StartSession(data);
    if (!started) {
      std::fprintf(stderr, "bench_startup: the game does not start: %s\n", started.error().c_str());
      return 1;
    }
    session = std::move(started).value();
    session->app().RunFrame();
    startTimes.push_back(MillisecondsSince(start));
  }
  std::sort(startTimes.begin(), startTimes.end());
  std::printf("cold start: %.1f ms (median of %d)\n", startTimes[startTimes.size() / 2], starts);

  engine::Application& application = session->app();
  Game::GameController& game = *BaseCore::Controllers::Game;
  constexpr double kLevelSeconds = 10.0;
  const double firstLevel = SlowestFrameUntil(
      application, [&] { return game.IsInitiation && !Game::GameController::IsLevelCreated; },
      kLevelSeconds);
  if (firstLevel < 0.0) {
    std::fprintf(stderr, "bench_startup: the first level was never built\n");
    return 1;
  }
  std::printf("  first level, behind the curtain: %.1f ms (max frame)\n", firstLevel);
  const int levels = BaseCore::App::LevelsData()->AmountLevels();
  double slowest = 0.0;
  for (int switched = 1; switched < levels; ++switched) {
    game.NextLevel();
    game.ButtonRestartLevel();
    const double frame = SlowestFrameUntil(
        application, [] { return !Game::GameController::IsLevelCreated; }, kLevelSeconds);
    if (frame < 0.0) {
      std::fprintf(stderr, "bench_startup: level %d was never built\n", game.CurrentLevel());
      return 1;
    }
    std::printf("  to level %d: %.1f ms\n", game.CurrentLevel() + 1, frame);
    slowest = std::max(slowest, frame);
  }
  std::printf("level switch: %.1f ms (max frame)\n", slowest);

  session.reset();
  for (const std::filesystem::path& folder : folders) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  return 0;
}
